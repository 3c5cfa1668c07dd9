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
};

// Appends the UTF-8 form of bytes to out.
void TranslateToUtf8(Cp437Translator& translator, std::string_view bytes, std::string& out);
