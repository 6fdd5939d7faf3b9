// Helpers of markcvt's tests.
#pragma once

#include <functional>
#include <string>

#include "textio/error.h"

namespace markcvt {

// The message of the run-time error that the call raises; empty when it returns.
inline std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const textio::RuntimeError& error) {
    return error.what();
  }
  return "";
}

}  // namespace markcvt
