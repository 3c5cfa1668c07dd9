// The configuration reader against a plain reading of the file layout:
// four color bytes, the rest of line 1, then name, header and footer of
// style A and, unless the file has ended, of style B.
#include <cstddef>
#include <string>

#include "config/config.h"
#include "config/test_settings.h"
#include "fuzz_checks.h"
#include "platform/files.h"
#include "reference_text.h"

namespace {

// Starts out as the defaults, so a style the input ends before still has its undefined name and
// empty header and footer when it is compared.
struct ExpectedConfig {
  char colors[4] = {'4', '7', '0', '1'};
  CustomStyle a{kUndefinedNameA, "", "", std::nullopt, kDefaultQuoteWidth, std::nullopt, std::nullopt};
  CustomStyle b{kUndefinedNameB, "", "", std::nullopt, kDefaultQuoteWidth, std::nullopt, std::nullopt};
};

// Only cuts: a line of count bytes or fewer comes back unchanged, without padding.
std::string FirstBytes(std::string line, std::size_t count) {
  if (line.size() > count) line.resize(count);
  return line;
}

// Takes three lines from the shared text in file order, leaving it where the next style begins.
// The name is cut to 12 bytes before it is padded, so a 20-byte name becomes 12 bytes plus 5
// blanks at width 17, or plus 1 blank at width 13.
void ReadExpectedStyle(ReferenceText& text, std::size_t nameWidth, CustomStyle& style) {
  style.name = FirstBytes(ReferenceReadLine(text), 12);
  style.name.resize(nameWidth, ' ');
  style.headerLine = FirstBytes(ReferenceReadLine(text), 255);
  style.footerLine = FirstBytes(ReferenceReadLine(text), 255);
}

ExpectedConfig ReadExpected(std::string_view bytes) {
  ExpectedConfig expected;
  ReferenceText text = ReferenceTextOn(bytes);
  // All four colors are assigned before the first test for the end, so even an input under four
  // bytes replaces the defaults.
  for (char& color : expected.colors) color = ReferenceReadByte(text);
  if (ReferenceAtEnd(text)) return expected;
  ReferenceReadLine(text);
  ReadExpectedStyle(text, 17, expected.a);
  // A file may stop after style A, and B then keeps its defaults. Once a style is begun, all three
  // of its fields are assigned, even if the text ends inside it.
  if (ReferenceAtEnd(text)) return expected;
  ReadExpectedStyle(text, 13, expected.b);
  return expected;
}

// An empty result means the two are equal. Otherwise both values are escaped, since fuzz input can
// hold unprintable bytes.
std::string CompareField(const char* what, const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  return std::string(what) + " is \"" + EscapedBytes(actual) + "\", expected \"" + EscapedBytes(expected) + "\"";
}

// Reports the first field that differs, in file order. Prefix and width are not compared here.
std::string CompareStyle(char key, const CustomStyle& expected, const CustomStyle& actual) {
  std::string prefix = std::string("style ") + key + " ";
  std::string failure = CompareField((prefix + "name").c_str(), expected.name, actual.name);
  if (failure.empty()) failure = CompareField((prefix + "header").c_str(), expected.headerLine, actual.headerLine);
  if (failure.empty()) failure = CompareField((prefix + "footer").c_str(), expected.footerLine, actual.footerLine);
  return failure;
}

// What the menu and the styles rely on, whatever the file held.
std::string CheckInvariants() {
  if (TestConfiguration().styleA.name.size() != 17) return "style A's name is not 17 bytes";
  if (TestConfiguration().styleB.name.size() != 13) return "style B's name is not 13 bytes";
  for (const CustomStyle* style : {&TestConfiguration().styleA, &TestConfiguration().styleB}) {
    if (style->headerLine.size() > 255 || style->footerLine.size() > 255) return "a header or footer over 255 bytes";
  }
  // A style counts as defined exactly when its name differs from the undefined one, and its key
  // must give the same answer in either case.
  bool definedA = TestConfiguration().styleA.name != kUndefinedNameA;
  bool definedB = TestConfiguration().styleB.name != kUndefinedNameB;
  if (IsCustomStyleDefined(TestConfiguration(), 'A') != definedA ||
      IsCustomStyleDefined(TestConfiguration(), 'a') != definedA)
    return "style A defined wrongly";
  if (IsCustomStyleDefined(TestConfiguration(), 'B') != definedB ||
      IsCustomStyleDefined(TestConfiguration(), 'b') != definedB)
    return "style B defined wrongly";
  return "";
}

}  // namespace

std::string CheckConfigInput(std::string_view input) {
  // The configuration is shared by successive inputs, so without a reset a short input could be
  // judged on values an earlier one left behind.
  ResetTestConfiguration();
  TextReader reader = TextReaderOnBytes(input, FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  std::string failure = CheckInvariants();
  if (!failure.empty()) return failure;

  ExpectedConfig expected = ReadExpected(input);
  // The order must follow the file's first four bytes: header, frame, text, tag. Listing the
  // characters keeps a NUL byte as part of the string.
  std::string colors{TestConfiguration().colors.headerColor, TestConfiguration().colors.frameColor,
                     TestConfiguration().colors.textColor, TestConfiguration().colors.tagColor};
  // The array has no terminating NUL, hence the explicit length of 4.
  failure = CompareField("the colors", std::string(expected.colors, 4), colors);
  if (failure.empty()) failure = CompareStyle('A', expected.a, TestConfiguration().styleA);
  if (failure.empty()) failure = CompareStyle('B', expected.b, TestConfiguration().styleB);
  return failure;
}
