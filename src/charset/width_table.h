// The columns a character takes on a terminal (Unicode 15): two for East
// Asian Wide and Fullwidth characters and emoji presentation, none for
// combining marks (Mn, Me) and format characters (Cf), one for the rest.
// No grapheme clustering: each code point counts alone.
#pragma once

int CharacterColumns(char32_t c);
