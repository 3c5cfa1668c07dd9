// UTF-8 text (--charset=utf-8) on the screen: as it is on a UTF-8 screen;
// on a code page 437 screen each grapheme cluster as its code page 437
// form (cp437_form.h: in NFC, so "e" and U+0301 show as "é"), or one "?"
// for each column it takes where the code page has none (so the columns
// still add up, and a lone mark of no width shows as nothing).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "charset/columns.h"

// The grapheme cluster of text at at, with the columns it takes on the
// screen: a character that would steer a UTF-8 terminal rather than show
// (a C1 control, a bidirectional control that would reorder the row, a
// line or paragraph separator) is a cluster of its own and shows there as
// one "?" of one column, whatever its columns as text.
TextCell ShownCellAt(std::string_view text, std::size_t at);
// How many more columns text takes on the screen than as text (the "?"s
// of steering controls of no width).
std::size_t ExtraShownColumns(std::string_view text);

// Appends the grapheme cluster of text (valid UTF-8) that starts at at
// and is cell, as the screen is to receive it. On a UTF-8 screen a
// zero-width joiner that ends the cluster before ASCII or the end of text
// joins nothing and is left out: the terminal would keep it waiting and
// give no column to the next character other than ASCII it draws, a
// frame's edge perhaps.
void AppendShownCluster(std::string& out, std::string_view text, std::size_t at, TextCell cell);
// Writes what AppendShownCluster put together.
void WriteShownText(std::string_view shown);
