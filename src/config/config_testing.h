// For tests: --charset=utf-8 and the built-in configuration for the length
// of a test, the options and the configuration put back after it.
#pragma once

#include <gtest/gtest.h>

#include "config/config.h"
#include "config/test_settings.h"
#include "options/program_options.h"

class Utf8ConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    saved = TestOptions();
    TestOptions().charset = Charset::kUtf8;
    ResetTestConfiguration();
  }
  void TearDown() override {
    TestOptions() = saved;
    ResetTestConfiguration();
  }
  ProgramOptions saved;
};
