// Turns a code page 437 byte stream into UTF-8 for a modern terminal,
// leaving ANSI escape sequences and the usual control bytes alone.
//
// The stream arrives in arbitrary chunks, so a sequence may be split
// between two calls; the translator record carries the state across.
#pragma once

#include <string>
#include <string_view>

enum class EscapeState { kText, kAfterEsc, kInCsi };

struct Cp437Translator {
  EscapeState state = EscapeState::kText;
  std::string csiParameters;  // of the control sequence being passed on
};

// Appends the UTF-8 form of bytes to out. "ESC[2J" is followed by "ESC[H":
// a BBS caller's terminal homes the cursor when it clears the screen, and
// the screens are drawn on that understanding; a modern terminal does not.
void TranslateToUtf8(Cp437Translator& translator, std::string_view bytes, std::string& out);
