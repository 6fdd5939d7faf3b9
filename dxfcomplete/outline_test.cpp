// Text boxes, marker inserts and bulges.
#include "dxfcomplete/outline.h"

#include <gtest/gtest.h>

namespace {
}  // namespace
