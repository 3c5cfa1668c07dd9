// A fixture for tests that work in the current directory (where
// CITEMAKR.CFG and QUOTES.CRC are looked for): each test runs in a fresh
// temporary directory, removed with everything in it afterwards. Death
// tests use the "threadsafe" style, which re-runs from the start and so
// sees the same directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

class InFreshDirTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string dir_;  // the test's current directory

 private:
  std::string previousDir_;
};
