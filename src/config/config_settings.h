// The settings of CITEMAKR.CFG after line 7, one KEY=VALUE a line: the
// quote prefix and width that make custom style A or B an initials style,
// the header and footer lines with placeholders that take the place of
// theirs, the re-flow rules of the other styles, and the quote depth and
// signature rules of every style.
// A line that cannot be used is ignored; the file is the sysop's, and a
// caller's run never fails on it.
#pragma once

#include <string>
#include <string_view>

#include "options/program_options.h"

enum class SettingKind {
  kEmpty,
  kPrefix,
  kWidth,
  kHeader,
  kFooter,
  kReflow,
  kQuoteDepth,
  kSignature,
  kUnknownKey,
  kBadValue,
  kNoEquals
};

// One settings line as read.
struct Setting {
  SettingKind kind = SettingKind::kEmpty;
  char style = 0;                    // 'A' or 'B' for a setting of theirs or a bad value of one
  std::string key;                   // as written, without the blanks around it
  std::string value;                 // everything after the "=", exactly
  int width = 0;                     // kWidth: the number
  Reflow reflow = Reflow::kClassic;  // kReflow
  int quoteDepth = 0;                // kQuoteDepth: 1 to 9
  bool dropSignature = false;        // kSignature
  const char* why = "";              // kBadValue: what a good value is
};

// Reads one line (without its line end).
Setting ParseSetting(std::string_view line);
struct Configuration;
// Puts a prefix, width, header or footer into its custom style of config, or the re-flow
// rules into config.reflow; other kinds change nothing.
void ApplySetting(const Setting& setting, Configuration& config);
