// What --help and --version write: ASCII with LF line ends, for the
// sysop's shell rather than the caller's screen.
#pragma once

#include <string>

std::string CitemakrHelpText();
std::string CitemakrVersionText();
