// The settings after line 7 against a plain reading of KEY=VALUE lines,
// the --check-config report over them, and quotes in the styles they make.
#include <cstddef>
#include <optional>
#include <string>

#include "config/check_config.h"
#include "config/config.h"
#include "config/test_settings.h"
#include "fuzz_checks.h"
#include "platform/files.h"
#include "reference_text.h"
#include "support/raw_controls.h"

namespace {

// CheckSettingsInput puts these in front of each input and then skips exactly seven lines on the
// reference side, so the number of lines here and the bound of that loop must change together.
const std::string kSevenLines = "4701\r\nSig\r\nH\r\nF\r\nBag\r\nH2\r\nF2\r\n";

// What the plain reading expects of one style. An empty optional means no acceptable prefix line
// was met, which differs from a prefix set to "" by a line such as "A.PREFIX=". The width stays 79
// until a line gives one in range, and a later acceptable line replaces an earlier one.
struct ExpectedStyle {
  std::optional<std::string> prefix;
  int width = 79;
};

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string Trimmed(const std::string& text) {
  // Only spaces are trimmed, so a tab stays part of the key. Text of nothing but spaces returns
  // early, before npos could enter the length sum.
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One line, read plainly: the key before the first "=", the value after.
void ApplyExpected(std::string line, ExpectedStyle& a, ExpectedStyle& b) {
  // The cut comes before the search for "=", so a line whose first "=" stands past byte 1024 sets
  // nothing.
  if (line.size() > 1024) line.resize(1024);  // the reader keeps this much of a line
  std::size_t equals = line.find('=');
  if (equals == std::string::npos) return;
  std::string key = Lower(Trimmed(line.substr(0, equals)));
  std::string value = line.substr(equals + 1);
  // rfind with position 0 matches only at the start of the key. " A.Width =100" gives the key
  // "a.width" and picks style A; the value, never trimmed, is "100".
  ExpectedStyle* style = key.rfind("a.", 0) == 0 ? &a : key.rfind("b.", 0) == 0 ? &b : nullptr;
  if (style == nullptr) return;
  if (key.substr(2) == "prefix" && value.size() <= 255 && value.find('\n') == std::string::npos) {
    style->prefix = value;
  }
  // Three digits at most keep std::stoi within range. "020" sets 20, while "19", "256" and " 80"
  // leave the width as it was.
  if (key.substr(2) == "width" && !value.empty() && value.size() <= 3 &&
      value.find_first_not_of("0123456789") == std::string::npos) {
    int width = std::stoi(value);
    if (width >= 20 && width <= 255) style->width = width;
  }
}

std::string CompareStyle(char key, const ExpectedStyle& expected, const CustomStyle& actual) {
  std::string what = std::string("style ") + key;
  if (expected.prefix != actual.prefix) {
    return what + " prefix is " + (actual.prefix ? "\"" + EscapedBytes(*actual.prefix) + "\"" : "none") +
           ", expected " + (expected.prefix ? "\"" + EscapedBytes(*expected.prefix) + "\"" : "none");
  }
  if (expected.width != actual.width) {
    return what + " width is " + std::to_string(actual.width) + ", expected " + std::to_string(expected.width);
  }
  return "";
}

std::string CheckReport(const std::string& config) {
  // A starting value of -1 matches neither code expected below, so it can't pass for a result.
  int exitCode = -1;
  std::string report = CheckConfigReport(config, TestConfigFile(), exitCode);
  if (report.empty() || report.back() != '\n' || report.find('\r') != std::string::npos) {
    return "the report is not LF lines: " + EscapedBytes(report.substr(0, 200));
  }
  if (std::string raw = RawControlIn(report, "\n", true); !raw.empty()) {
    return "the report holds " + raw + ": " + EscapedBytes(report.substr(0, 200));
  }
  // A line "line N: ignored: ..." (a value shown in a line may say anything).
  bool ignored = false;
  // The step relies on the check above that the report ends in LF: find then succeeds for each
  // line, and the last step lands on size(). Without that LF, npos + 1 would wrap to 0 and the
  // loop would start over.
  for (std::size_t at = 0; at < report.size(); at = report.find('\n', at) + 1) {
    std::size_t colon = report.find(": ", at);
    if (report.compare(at, 5, "line ") == 0 && colon != std::string::npos &&
        report.compare(colon, 11, ": ignored: ") == 0) {
      ignored = true;
    }
  }
  if (exitCode != (ignored ? 3 : 0)) return "the report's exit code is " + std::to_string(exitCode);
  return "";
}

// A quote input for CheckQuoteInput: style, whole message, configuration.
std::string QuoteInputFor(char styleIndex, const std::string& config, std::string_view message) {
  std::string input;
  input += styleIndex;
  input += '\x01';  // start line 0 (counts from 1)
  input += '\0';    // finish line 0: to the end
  // The length goes in low byte first: 300 becomes 0x2C, 0x01. Two bytes hold at most 65535, which
  // is why CheckSettingsInput cuts the configuration to 0xFFFF.
  input += static_cast<char>(config.size() & 0xFF);
  input += static_cast<char>(config.size() >> 8 & 0xFF);
  return input + config + std::string(message);
}

}  // namespace

std::string CheckSettingsInput(std::string_view input) {
  std::size_t split = input.find('\x1A');
  std::string_view settings = input.substr(0, split);
  std::string_view message = split == std::string_view::npos ? "" : input.substr(split + 1);
  std::string config = kSevenLines + std::string(settings);
  if (config.size() > 0xFFFF) config.resize(0xFFFF);

  ResetTestConfiguration();
  TextReader reader = TextReaderOnBytes(config, FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  ExpectedStyle a;
  ExpectedStyle b;
  ReferenceText text = ReferenceTextOn(config);
  // The configuration's reader and the reference both start from the same cut bytes; these seven
  // reads bring the reference to the first settings line.
  for (int line = 0; line < 7; ++line) ReferenceReadLine(text);
  while (!ReferenceAtEnd(text)) ApplyExpected(ReferenceReadLine(text), a, b);
  std::string failure = CompareStyle('A', a, TestConfiguration().styleA);
  if (failure.empty()) failure = CompareStyle('B', b, TestConfiguration().styleB);
  if (failure.empty()) failure = CheckReport(config);
  if (!failure.empty()) return failure;
  if (message.empty())
    message =
        "JOHN DOE #5\r\ndate\r\nSome text that is long enough to be broken by the "
        "prefix's window at least once.\r\n AB> quoted\r\n\r\nBye\r\n";
  for (char styleIndex : {'\x08', '\x09'}) {  // A and B
    failure = CheckQuoteInput(QuoteInputFor(styleIndex, config, message));
    if (!failure.empty()) return failure;
  }
  return "";
}
