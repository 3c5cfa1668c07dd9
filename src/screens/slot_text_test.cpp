// Control bytes of CITEMAKR.CFG and runs of color codes with
// --charset=utf-8: the same rules as for code page 437 text.
#include "screens/slot_text.h"

#include <gtest/gtest.h>

#include "options/program_options.h"
#include "platform/output.h"
#include "quote/output/test_run.h"
#include "screens/message_text.h"
#include "screens/screens_testing.h"
#include "screens/unicode_text.h"

namespace {

class Utf8SlotTest : public Utf8TextTest {
 protected:
  QuoteSession session = TestSession();
};

// The output without its color sequences (ESC [ ... m).
std::string WithoutColors(const std::string& output) {
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output.compare(i, 2, "\x1b[") == 0) {
      std::size_t end = output.find_first_not_of("0123456789;", i + 2);
      if (end != std::string::npos && output[end] == 'm') {
        i = end;
        continue;
      }
    }
    text += output[i];
  }
  return text;
}

TEST_F(Utf8SlotTest, ControlBytesOfANameAreDrawnAsPlaceholders) {
  for (bool utf8Screen : {false, true}) {
    ConsoleUseUtf8(utf8Screen);
    TestConfiguration().styleA.name = "Caf\xc3\xa9\x1b]0;x\x07";
    TestConfiguration().styleB.name = "\xc3\xa9\x7f";
    std::string output = CaptureScreen([this] { DrawMenuScreen(session); });
    EXPECT_EQ(ForeignControlBytes(output), "") << utf8Screen;
    std::string shown = utf8Screen ? WithoutColors(output) : Readable(WithoutColors(output));
    EXPECT_NE(shown.find("Café^[]0;x^G"), std::string::npos) << shown;
    EXPECT_NE(shown.find("é^?"), std::string::npos) << shown;
  }
}

TEST_F(Utf8SlotTest, NameWithoutControlBytesIsCutByColumns) {
  // "é" takes one column and is one code page 437 byte: 13 columns end
  // after the comma.
  std::string slot = CaptureScreen([] { WriteUtf8SlotText("Caf\xc3\xa9 au lait, long", 13, {nullptr, nullptr}); });
  EXPECT_EQ(slot, "Caf\x82 au lait,");
}

TEST_F(Utf8SlotTest, PreviewSendsOnlyColorChanges) {
  std::string codes;
  for (int i = 0; i < 5000; ++i)
    codes += i % 2 == 0 ? "\x03"
                          "5"
                        : "\x03"
                          "6";
  auto shown = [](const std::string& text) {
    return CaptureScreen([&] {
      TextColor color;
      WriteMessageText(text, TestOptions().charset, 80, color, ColorCodes::kChangesOnly);
    });
  };
  EXPECT_LE(shown(codes + "\xc3\xa9").size(), shown("\xc3\xa9").size() + 32);
}

}  // namespace
