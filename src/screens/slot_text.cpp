#include "screens/slot_text.h"

#include <string>

#include "console/output.h"

namespace {

bool IsControl(unsigned char byte) { return byte < 32 || byte == 127; }

}  // namespace

void WriteSlotText(std::string_view text, int width, const SlotColors& colors) {
  std::string run;  // plain bytes are written together
  int used = 0;
  for (std::size_t i = 0; i < text.size() && used < width; ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (!IsControl(byte)) {
      run += static_cast<char>(byte);
      ++used;
      continue;
    }
    ConsoleWrite(run);
    run.clear();
    colors.placeholder();
    ConsoleWrite('^');
    if (++used < width) {
      ConsoleWrite(static_cast<char>(byte == 127 ? '?' : byte + 64));
      ++used;
    }
    colors.text();
  }
  run.append(static_cast<std::size_t>(width - used), ' ');
  ConsoleWrite(run);
}
