/*
 * Decodes UTF-8 strictly, one character a step, and builds validation and repair on that step.
 * FirstInvalid walks the text with DecodeUtf8Step; IsValidUtf8 and RepairUtf8InPlace both go by
 * the position it returns. An invalid step still takes one byte, so every walk moves forward and
 * tries the next byte as a fresh start.
 */
#include "charset/utf8.h"

#include <cstdint>
#include <cstring>

#include "platform/cp437.h"
#include "platform/utf8_char.h"

namespace {

// The top bit of each of eight bytes. A word with none of them set is all ASCII, whatever the
// machine's byte order.
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

bool InRange(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// How many bytes follow lead, and the range its first follower must be in
// (narrower than 80..BF where overlong forms, surrogates or code points
// past U+10FFFF begin). 0 followers: lead cannot start a sequence.
struct LeadRule {
  int followers;
  unsigned char low, high;
};

LeadRule RuleFor(unsigned char lead) {
  if (InRange(lead, 0xC2, 0xDF)) return {1, 0x80, 0xBF};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};
  // Must come before the test for E1 to EF, which also covers ED and would let surrogates through.
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (InRange(lead, 0xE1, 0xEF)) return {2, 0x80, 0xBF};
  if (lead == 0xF0) return {3, 0x90, 0xBF};
  if (InRange(lead, 0xF1, 0xF3)) return {3, 0x80, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  return {0, 0, 0};
}

// Where the first byte that is not part of a valid sequence stands, or
// bytes.size() when there is none.
std::size_t FirstInvalid(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (at + 8 <= bytes.size()) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      if ((word & kHighBits) == 0) {
        at += 8;
        continue;
      }
    }
    Utf8Step step = DecodeUtf8Step(bytes, at);
    if (!step.valid) return at;
    at += static_cast<std::size_t>(step.length);
  }
  return bytes.size();
}

void AppendRepaired(std::string& out, std::string_view bytes, std::size_t from) {
  while (from < bytes.size()) {
    Utf8Step step = DecodeUtf8Step(bytes, from);
    if (step.valid) {
      out.append(bytes.substr(from, static_cast<std::size_t>(step.length)));
    } else {
      AppendUtf8Char(out, step.c);
    }
    from += static_cast<std::size_t>(step.length);
  }
}

}  // namespace

Utf8Step DecodeUtf8Step(std::string_view bytes, std::size_t at) {
  unsigned char lead = ByteAt(bytes, at);
  if (lead < 0x80) return {lead, 1, true};
  Utf8Step invalid{cp437::kGlyphs[lead], 1, false};
  LeadRule rule = RuleFor(lead);
  // A sequence cut by the end of the text is no sequence.
  if (rule.followers == 0 || at + static_cast<std::size_t>(rule.followers) >= bytes.size()) return invalid;
  if (!InRange(ByteAt(bytes, at + 1), rule.low, rule.high)) return invalid;
  // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three followers.
  // For E2 82 AC, c goes from 0x2 to 0x82 to 0x20AC.
  char32_t c = lead & (0x3F >> rule.followers);
  for (int k = 1; k <= rule.followers; ++k) {
    unsigned char follower = ByteAt(bytes, at + static_cast<std::size_t>(k));
    if ((follower & 0xC0) != 0x80) return invalid;
    c = (c << 6) | (follower & 0x3F);
  }
  return {c, rule.followers + 1, true};
}

bool IsAscii(std::string_view bytes) {
  std::size_t at = 0;
  std::uint64_t any = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    any |= word;
  }
  for (; at < bytes.size(); ++at) any |= ByteAt(bytes, at);
  return (any & kHighBits) == 0;
}

std::string RepairUtf8(std::string_view bytes) {
  std::string out(bytes);
  RepairUtf8InPlace(out);
  return out;
}

bool RepairUtf8InPlace(std::string& bytes) {
  std::size_t bad = FirstInvalid(bytes);
  if (bad == bytes.size()) return false;
  std::string out;
  // Up to bad the bytes are copied as they are; from there each may grow to three. With 10 bytes
  // and bad at 4 this reserves 22, which is 4 + 6 * 3.
  out.reserve(bytes.size() + (bytes.size() - bad) * 2);
  out.append(bytes, 0, bad);
  AppendRepaired(out, bytes, bad);
  bytes.swap(out);
  return true;
}

bool IsValidUtf8(std::string_view bytes) { return FirstInvalid(bytes) == bytes.size(); }

std::string WholeLineAsUtf8(std::string_view line) { return IsValidUtf8(line) ? std::string(line) : Cp437ToUtf8(line); }

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (unsigned char b : bytes) {
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else {
      AppendUtf8Char(out, cp437::kGlyphs[b]);
    }
  }
  return out;
}
