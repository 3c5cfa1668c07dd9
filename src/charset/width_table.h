// The columns a code point takes on the reference terminal (tmux as Debian
// 12 ships it), which asks glibc 2.36's wcwidth in C.UTF-8: two for wide
// ones, none for marks and format characters, one for the rest, including
// those glibc does not know. Each code point counts alone; columns.h
// measures whole grapheme clusters.
#pragma once

int CharacterColumns(char32_t c);
