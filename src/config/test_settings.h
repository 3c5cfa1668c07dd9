// For tests, fuzz checks and benchmarks: the options and the configuration
// they run with, changed in place as a command line or CITEMAKR.CFG would
// change them. The program itself makes them once, in main.
#pragma once

#include "config/config.h"
#include "options/program_options.h"

inline ProgramOptions& TestOptions() {
  static ProgramOptions options;
  return options;
}

inline Configuration& TestConfiguration() {
  static Configuration config;
  return config;
}

// The built-in configuration again.
inline void ResetTestConfiguration() { TestConfiguration() = Configuration{}; }

// The configuration file of the test options.
inline ConfigFile TestConfigFile() { return ConfigFileOf(TestOptions()); }
