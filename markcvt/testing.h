// Helpers of markcvt's tests.
#pragma once

#include "tests/test_support.h"

namespace markcvt {

using tarnel_test::FailureOf;

}  // namespace markcvt
