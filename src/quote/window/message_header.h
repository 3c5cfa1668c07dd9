// The message's header lines as the styles show them.
#pragma once

#include <string>

struct MessageHeader {
  std::string fromName;  // sender, at most 40 bytes, trailing blanks removed
  std::string toName;    // "ALL", or --to cut to fit beside fromName
  std::string dateText;  // mm-dd-yy, at most 8 bytes
};
