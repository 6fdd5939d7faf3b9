// For the tests: the x and y of a box of extents, within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include "dxfcomplete/extents.h"

namespace dxfcomplete {

inline void ExpectBox(const Extents& extents, double x0, double y0, double x1, double y1,
                      double tolerance = 1e-9) {
  EXPECT_NEAR(x0, extents.Min().x, tolerance);
  EXPECT_NEAR(y0, extents.Min().y, tolerance);
  EXPECT_NEAR(x1, extents.Max().x, tolerance);
  EXPECT_NEAR(y1, extents.Max().y, tolerance);
}

}  // namespace dxfcomplete
