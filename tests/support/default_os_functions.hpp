// A fixture that runs each test with the default OsFunctions record in force
// (no text, kind Uncategorized), as a process that has made no OS error yet
// would without the library's load-time installation, and puts back
// whatever record was installed.
#pragma once

#include <gtest/gtest.h>

#include "vorx/core/io/os_functions.hpp"

namespace vorx::testing {

namespace os_functions = core::io::error::os_functions;

class DefaultOsFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = os_functions::OS_FUNCTIONS.load();
    os_functions::set_functions(&os_functions::DEFAULT);
  }
  void TearDown() override { os_functions::set_functions(saved_); }

 private:
  const os_functions::OsFunctions* saved_ = nullptr;
};

}  // namespace vorx::testing
