// The widths the built-in styles draw their frames to, all from the
// framed styles' window (kQuoteColumns), so that a wider window is a
// change to that one value. Widths are in columns.
#pragma once

#include <cstddef>

#include "quote/reflow_window.h"

// A body line inside its frame: the text with a blank either side.
inline constexpr long kFrameInner = static_cast<long>(kQuoteColumns) + 2;
// The frames with their sides: "│ text │" (Plain Box, Box, Window, Index
// Card, File), "│o│ text │o│" (Computer Paper), "▀▄ text ▀▄" (CheckerBoard).
inline constexpr long kBoxColumns = kFrameInner + 2;
inline constexpr long kPaperColumns = kFrameInner + 6;
inline constexpr long kCheckerColumns = kFrameInner + 4;
// The Lines style's title and bottom rule run a little past its text.
inline constexpr long kLinesColumns = static_cast<long>(kQuoteColumns) + 5;

// A shadow row starts indent columns in and ends under the column of
// shadow right of its frame.
constexpr long ShadowColumns(long frameColumns, long indent) { return frameColumns + 1 - indent; }

// A bottom rule holds the version tag "[ CiteMaker! 2.3 ]" after
// kRuleBeforeTag columns of rule; the rest of its width follows the tag.
inline constexpr long kRuleBeforeTag = 30;
inline constexpr long kVersionTagColumns = 18;
constexpr long RuleAfterTag(long ruleColumns) { return ruleColumns - kRuleBeforeTag - kVersionTagColumns; }
// CheckerBoard's bottom: 16 "▀▄" pairs, "▀▌", the tag, "▐", pairs to the
// width, and a last "▀".
inline constexpr long kCheckerPairsBeforeTag = 16;
inline constexpr long kCheckerTagColumns = 2 + 16 + 1;  // "▀▌", " CiteMaker! 2.3 ", "▐"
inline constexpr long kCheckerPairsAfterTag =
    (kCheckerColumns - 2 * kCheckerPairsBeforeTag - kCheckerTagColumns - 1) / 2;

// The header lines' fill: the width of the line less its fixed pieces and
// its names. Computer Paper's labels ("From: NAME▄", "To: NAME▄", 12
// fixed columns) stand 4 columns in from either side of the paper.
inline constexpr long kPaperLabelsFill = kPaperColumns - 2 * 4 - 12;
// Plain Box's top: "╒═[ From: NAME ]", the rule, "[ To: NAME ]═╕".
inline constexpr long kPlainBoxTitleFill = kBoxColumns - 22;
// Box's name tab: the title line "╒══╡ From: NAME │█" (14 columns and the
// name) and "╡On: 06-14-93╞═══╕" (18 columns), the lines under the tab
// "│  └───────NAME─┘█" (16 columns and the name) up to the right side.
inline constexpr long kBoxTitleFill = kBoxColumns - 14 - 18;
inline constexpr long kBoxTabGap = kBoxColumns - 16;
// The tab's rule reaches past " From: " (7 columns) over the name.
inline constexpr long kTabLabelColumns = 7;
// Index Card's header: "│ FROM: NAME", the fill, " │" (10 columns and the name).
inline constexpr long kCardFromFill = kBoxColumns - 10;
// Window and Lines grow their title rule until the line has this many
// bytes: the frame's columns and the bytes of its color codes (six in
// Window's title, three in Lines'), so a name holding color codes gets a
// shorter visible rule.
inline constexpr std::size_t kWindowTitleBytes = kBoxColumns + 6 * 2;
inline constexpr std::size_t kLinesTitleBytes = kLinesColumns + 3 * 2;
