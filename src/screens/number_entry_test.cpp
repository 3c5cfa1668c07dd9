/*
 * Runs the number entry over scripted keys and checks what was typed, how each read ended, which
 * keys were handed back and what the screen shows. ReadEntries reuses one NumberEntry for several
 * reads, which is what lets the CR LF cases see state carried from one read to the next. The value
 * and digit-count functions are tested directly, without keys.
 */
#include "screens/number_entry.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "screens/screens_testing.h"

namespace {

struct EntryResult {
  std::vector<EntryEnd> ends;
  std::vector<std::string> digits;
  std::string otherKeys;
  std::string output;
};

// Reads `entries` entries in a row over keys, as Select Lines does.
EntryResult ReadEntries(std::string_view keys, int entries) {
  // The two vectors get one element per read, while otherKeys gathers the keys handed back over
  // all reads.
  EntryResult result;
  result.output = CaptureScreen(
      [&] {
        NumberEntry entry;
        entry.column = 10;
        entry.row = 3;
        for (int i = 0; i < entries; ++i) {
          result.ends.push_back(
              ReadNumberEntry(entry, [&](unsigned char key) { result.otherKeys += static_cast<char>(key); }));
          result.digits.push_back(entry.digits);
        }
      },
      keys);
  return result;
}

TEST(NumberEntryTest, KeysMakeTheEntry) {
  struct Case {
    const char* keys;
    int entries;
    std::vector<std::string> digits;
    std::string otherKeys;
  };
  // In "5\r\n\n" the first LF belongs to the CR and is skipped, and the second ends an empty
  // entry. Digits past the fifth are dropped without going to otherKey, so "1234567" leaves
  // otherKeys empty.
  const Case cases[] = {
      {"12\r", 1, {"12"}, ""},
      {"12\n", 1, {"12"}, ""},
      {"1\x08"
       "2\r",
       1,
       {"2"},
       ""},
      {"1\x7f\r", 1, {""}, ""},
      {"\x08\x08"
       "7\r",
       1,
       {"7"},
       ""},
      {"1234567\r", 1, {"12345"}, ""},
      {"5\r\n7\r\n", 2, {"5", "7"}, ""},  // CR LF is one Enter
      {"5\n\n", 2, {"5", ""}, ""},        // a lone LF is an Enter each time
      {"5\r\r", 2, {"5", ""}, ""},        // so is every CR
      {"5\r\n\n", 2, {"5", ""}, ""},      // only the LF right after the CR is skipped
      {"4x-+\r", 1, {"4"}, "x-+"},
  };
  for (const Case& c : cases) {
    EntryResult result = ReadEntries(c.keys, c.entries);
    EXPECT_EQ(result.digits, c.digits) << Readable(c.keys);
    for (EntryEnd end : result.ends) EXPECT_EQ(end, EntryEnd::kEnter) << Readable(c.keys);
    EXPECT_EQ(result.otherKeys, c.otherKeys) << Readable(c.keys);
  }
}

TEST(NumberEntryTest, LongerEntriesWhenAllowed) {
  std::string digits;
  CaptureScreen(
      [&] {
        NumberEntry entry;
        entry.maxDigits = 7;
        ReadNumberEntry(entry, [](unsigned char) {});
        digits = entry.digits;
      },
      "123456789\r");
  EXPECT_EQ(digits, "1234567");
}

TEST(NumberEntryTest, NulKeyIsHandedBack) {
  // The length is given because the key string begins with a NUL, which would otherwise make it
  // empty.
  EntryResult result = ReadEntries(std::string_view("\0"
                                                    "9\r",
                                                    3),
                                   1);
  EXPECT_EQ(result.otherKeys, std::string(1, '\0'));
  EXPECT_EQ(result.digits, std::vector<std::string>{"9"});
}

TEST(NumberEntryTest, EscCancels) {
  EntryResult result = ReadEntries("12\x1bX", 1);
  EXPECT_EQ(result.ends, std::vector<EntryEnd>{EntryEnd::kCancel});
  // ESC must be the last key taken: X is still waiting afterwards, so the read did not look ahead
  // for the rest of an escape sequence.
  EXPECT_EQ(KeyAfter(
                [] {
                  NumberEntry entry;
                  ReadNumberEntry(entry, [](unsigned char) {});
                },
                "3\x1bXY"),
            'X');
}

TEST(NumberEntryTest, EchoAndBackspaceShowOnTheScreen) {
  // The entry goes "12", "1", "13", "1", empty, "45". Two digits from column 10 leave the cursor
  // at 12, and the blanks at 12 and 13 show that nothing was left behind.
  EntryResult result = ReadEntries(
      "12\x08"
      "3\x08\x08"
      "45\r",
      1);
  TerminalModel term = RenderTerminal(result.output);
  EXPECT_EQ(CellsText(term, 10, 13, 3), "45  ");
  EXPECT_EQ(term.column, 12);
  EXPECT_EQ(ForeignControlBytes(result.output), "");
}

TEST(NumberEntryTest, CursorReturnsAfterAnOtherKey) {
  std::string output = CaptureScreen(
      [] {
        NumberEntry entry;
        entry.column = 10;
        entry.row = 3;
        // The handler leaves the cursor on row 20. The "2" lands in column 11 only if the cursor
        // is placed again after the digit already typed.
        ReadNumberEntry(entry, [](unsigned char) {
          MoveTo(1, 20);
          ConsoleWrite("elsewhere");
        });
      },
      "1x2\r");
  EXPECT_EQ(CellsText(RenderTerminal(output), 10, 11, 3), "12");
}

TEST(NumberEntryTest, EntryValue) {
  NumberEntry entry;
  EXPECT_EQ(EntryValue(entry, 7), 7);
  entry.digits = "0042";
  EXPECT_EQ(EntryValue(entry, 7), 42);
  entry.digits = "99999";
  EXPECT_EQ(EntryValue(entry, 7), 99999);
  struct Case {
    const char* digits;
    long value;
  };
  // These values need a 64-bit long. One past the maximum is held at the maximum, while the long
  // run of zeros before 42 shows that the limit depends on the value and not on the number of
  // digits.
  const Case cases[] = {
      {"4294967296", 4294967296L},           {"9223372036854775807", LONG_MAX},
      {"9223372036854775808", LONG_MAX},  // too large: held at the top, not wrapped
      {"99999999999999999999999", LONG_MAX}, {"00000000000000000000042", 42},
  };
  for (const Case& c : cases) {
    entry.digits = c.digits;
    EXPECT_EQ(EntryValue(entry, 7), c.value) << c.digits;
  }
}

TEST(NumberEntryTest, DecimalDigits) {
  // The sign is not counted, so -12 has two digits, and 0 still has one.
  const std::pair<long, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {99999, 5}, {100000, 6}, {LONG_MAX, 19}, {-12, 2}};
  for (auto [value, digits] : cases) EXPECT_EQ(DecimalDigits(value), digits) << value;
}

}  // namespace
