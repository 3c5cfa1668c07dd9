// What kind of line a message line is, for the paragraph rules: the facts
// a line shows by itself (its quote prefix, indent, first word, list
// marker, and whether it must be kept as it stands). What its neighbours
// decide (a signature, an indented paragraph, a deliberate break) is the
// layout's (paragraph_layout.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quote/paragraph/line_forms.h"

struct MessageSurvey;

// A line indented this far was laid out by hand, as a rule.
inline constexpr std::size_t kKeptIndent = 4;

struct LineFacts {
  // The line, trailing blanks (and tabs) dropped, its tabs expanded to
  // 8-column stops up to rawFrom and left as read after it: a line of tabs
  // expanded whole would take eight times its bytes, and the rules read no
  // further than just past its first tab of more than one blank (a line
  // with a tab is kept as it stands). TabExpansion writes the rest.
  std::string text;
  bool heldTab = false;
  std::size_t rawFrom = 0;    // text.size() when every tab is expanded
  std::size_t rawColumn = 0;  // the column at rawFrom
  bool blank = false;         // nothing but blanks and color codes
  // The quote prefix, text[0, prefixEnd): blanks, groups such as "JD>",
  // and the one blank after the last ">"; 0 when the line is not quoted.
  std::size_t prefixEnd = 0;
  std::size_t markEnd = 0;  // just after the first group's ">"
  std::string prefixKey;    // the prefix without blanks and color codes
  // The run of groups the line begins with, without blanks, whether or
  // not it is the line's prefix ("cat>" of "cat>file").
  std::string groupRun;
  std::size_t columns = 0;  // of the whole line, prefix included
  std::size_t prefixColumns = 0;
  // The content after the prefix: its indent and where its text begins.
  std::size_t textStart = 0;  // first byte that is not a blank
  std::size_t indent = 0;     // columns before the first character shown
  bool contentBlank = false;  // a quoted line that is only its prefix
  std::size_t firstWordColumns = 0;
  bool firstWordHasLetterOrDigit = false;
  // Not read for a line with tabs left as read (kept as it stands): the
  // columns of the line and of its first word, a list item, and these.
  // How the content's words can be laid out: whether its bytes are its
  // columns (no color code, and ASCII in UTF-8), and whether any word ends
  // in a color code (which then goes with the next word).
  bool bytesAreColumns = true;
  bool codeEndsAWord = false;
  // Kept whatever its neighbours: a tab, 3 blanks inside, mostly
  // symbols, program code or a shell prompt.
  bool keptAlone = false;
  bool columnGap = false;      // 3 blanks or more between two non-blanks
  std::size_t shownChars = 0;  // non-blank characters of the content
  std::size_t symbols = 0;     // of them, neither letters nor digits
  // Lines that are no text of the message: FidoNet kludges (byte 1),
  // byte-4 lines and SEEN-BY lines; PATH lines count after the origin.
  bool control = false;
  bool pathLine = false;
  DiffForm diff = DiffForm::kNone;
  Attribution attribution = Attribution::kNone;
  bool endsSentence = false;
  bool listItem = false;
  std::size_t itemTextIndent = 0;  // columns from the content's start to the item's text
  bool dashDash = false;           // "--"
  bool tear = false;               // "---", alone or before a blank and text
  bool origin = false;             // " * Origin: "
};

// Reads raw (a body line as the message holds it) into facts. survey:
// what the whole message shows (paragraph_survey.h), or null. A line of
// formsFrom columns or more is read only as far as its prefix and columns
// (the survey needs no more of it).
void ClassifyLine(std::string_view raw, bool utf8, LineFacts& facts, const MessageSurvey* survey = nullptr,
                  std::size_t formsFrom = static_cast<std::size_t>(-1));

// True when the line is prose by what it shows itself: no blank line,
// kept line, list item, signature, tear, origin, control, patch or
// attribution line, and indented less than kKeptIndent.
bool ReadsAsProse(const LineFacts& facts);
// The count of ">" in a prefix key: how deep the quote is.
std::size_t QuoteDepth(std::string_view prefixKey);

// The text of the content (after the prefix), from its first non-blank.
inline std::string_view ContentText(const LineFacts& facts) {
  return std::string_view(facts.text).substr(facts.textStart);
}

// How many levels deep the line is quoted: the ">" of its prefix ("JD>"
// one, ">>" and " VO> >" two).
std::size_t QuoteDepth(const LineFacts& facts);
// Where the front of the prefix that quotes levels deep ends: just after
// its levels-th ">" (0 for none).
std::size_t PrefixFrontOfDepth(const LineFacts& facts, std::size_t levels);

// True when facts.text holds tabs left as read, from rawFrom on.
inline bool HoldsRawTabs(const LineFacts& facts) { return facts.rawFrom < facts.text.size(); }

// The text of a line from a byte on with its tabs expanded, a block at a
// time, so a line of tabs is never held expanded.
struct TabExpansion {
  const LineFacts* facts = nullptr;
  std::size_t at = 0;      // the next byte of facts->text
  std::size_t column = 0;  // at at, from rawFrom on
  bool utf8 = false;
};
TabExpansion ExpandTabsFrom(const LineFacts& facts, std::size_t from, bool utf8);
// Appends the next whole characters of the expanded text (some kilobytes,
// or what is left) to block; returns the columns they take there. Appends
// nothing at the end.
std::size_t ExpandMoreTabs(TabExpansion& expansion, std::string& block);
