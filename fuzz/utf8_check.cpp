// The UTF-8 reader's promise: every byte of the message lands in exactly
// one character, a valid sequence as itself and any other byte as its code
// page 437 character; and a UTF-8 quote keeps every promise of a classic one.
#include <string>

#include "charset/utf8.h"
#include "config/test_settings.h"
#include "fuzz_checks.h"
#include "options/program_options.h"
#include "platform/cp437.h"
#include "platform/utf8_char.h"
#include "reference_text.h"

namespace {

// How long the valid sequence at bytes[at] is, by the encoding's table of
// well-formed byte sequences; 0 when none starts there.
std::size_t ReferenceSequenceLength(std::string_view bytes, std::size_t at) {
  auto b = [&](std::size_t k) { return at + k < bytes.size() ? static_cast<unsigned char>(bytes[at + k]) : 0x100; };
  auto in = [](unsigned v, unsigned low, unsigned high) { return v >= low && v <= high; };
  unsigned lead = b(0);
  if (lead <= 0x7F) return 1;
  if (in(lead, 0xC2, 0xDF)) return in(b(1), 0x80, 0xBF) ? 2 : 0;
  unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (in(lead, 0xE0, 0xEF)) return in(b(1), low, high) && in(b(2), 0x80, 0xBF) ? 3 : 0;
  if (in(lead, 0xF0, 0xF4)) return in(b(1), low, high) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
  return 0;
}

std::string CheckDecoding(std::string_view bytes) {
  std::string expected;
  for (std::size_t at = 0; at < bytes.size();) {
    Utf8Step step = DecodeUtf8Step(bytes, at);
    std::size_t length = ReferenceSequenceLength(bytes, at);
    std::string where = " at byte " + std::to_string(at) + ": " + EscapedBytes(bytes.substr(at, 4));
    if (step.valid != (length != 0)) return "the decoder and the encoding rules disagree" + where;
    if (step.valid) {
      std::string again;
      AppendUtf8Char(again, step.c);
      if (static_cast<std::size_t>(step.length) != length || again != bytes.substr(at, length)) {
        return "a valid sequence was not taken whole" + where;
      }
      expected += again;
    } else {
      if (step.length != 1 || step.c != cp437::kGlyphs[static_cast<unsigned char>(bytes[at])]) {
        return "a bad byte did not become its code page 437 character" + where;
      }
      AppendUtf8Char(expected, step.c);
    }
    at += static_cast<std::size_t>(step.length);
  }
  if (RepairUtf8(bytes) != expected) return "the repaired text is not the characters decoded";
  return "";
}

}  // namespace

std::string CheckUtf8Input(std::string_view input) {
  std::string failure = CheckDecoding(input);
  if (!failure.empty()) return failure;
  ProgramOptions saved = TestOptions();
  TestOptions().charset = Charset::kUtf8;
  failure = CheckQuoteInputAs(input, true);
  TestOptions() = saved;
  return failure.empty() ? "" : "with --charset=utf-8: " + failure;
}
