// What every program of the package says of itself: the --version text in
// the GNU form, the bug-report line that ends each --help and the line
// that ends each usage error.
#pragma once

#include <string>
#include <string_view>

// "PROGRAM (CiteMaker) VERSION" and the copyright and licence lines.
std::string VersionText(std::string_view program);
std::string BugReportLine();
// "Try 'PROGRAM --help' for more information.", for standard error.
std::string TryHelpLine(std::string_view program);
