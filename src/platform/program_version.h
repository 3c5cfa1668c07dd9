// What every program of the package says of itself: the --version text in
// the GNU form and the bug-report line that ends each --help.
#pragma once

#include <string>
#include <string_view>

std::string VersionText(std::string_view program);
std::string BugReportLine();
