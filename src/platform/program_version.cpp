#include "platform/program_version.h"

// The build defines both from the project's version and maintainer, so a
// release changes them in one place.
#ifndef CITEMAKR_VERSION
#error "CITEMAKR_VERSION is defined by the build"
#endif
#ifndef CITEMAKR_BUG_ADDRESS
#error "CITEMAKR_BUG_ADDRESS is defined by the build"
#endif

std::string VersionText(std::string_view program) {
  std::string text(program);
  text += " (CiteMaker) " CITEMAKR_VERSION
          "\n"
          "Copyright (C) 2026 The CiteMaker developers\n"
          "License MIT: <https://opensource.org/licenses/MIT>\n"
          "This is free software: you are free to change and redistribute it.\n"
          "There is NO WARRANTY, to the extent permitted by law.\n";
  return text;
}

std::string BugReportLine() { return "Report bugs to: " CITEMAKR_BUG_ADDRESS "\n"; }

std::string TryHelpLine(std::string_view program) {
  return "Try '" + std::string(program) + " --help' for more information.\n";
}
