/*
 * Composes the fixed parts of the quote frames as strings with their color codes already inside.
 * BuildStyleTemplates turns the configured colors into codes, hands them to one builder per group
 * of styles, and last converts the pieces to the quote's charset in a loop over AllPieces. The
 * builders fill separate fields of one StyleTemplates and reckon widths by repeating glyphs.
 */
#include "quote/templates.h"

#include <array>

#include "config/config.h"
#include "platform/cp437.h"
#include "quote/frame_widths.h"
#include "quote/text_pieces.h"

namespace {

// The frame color is set again before the closing bracket, so the tag color covers the label only.
// The tag shows as 18 columns: 16 of label and two brackets.
std::string VersionTag(const std::string& frame, const std::string& tag) {
  return Join({"["_cp, tag, " CiteMaker! 2.3 "_cp, frame, "]"_cp});
}

// A bottom rule of columns columns with the version tag in it.
std::string TaggedRule(const std::string& frame, const std::string& tag, std::string_view rule, long columns) {
  // Only the run after the tag depends on columns, so the tag starts equally far into each rule.
  return Join({Repeat(kRuleBeforeTag, rule), VersionTag(frame, tag), Repeat(RuleAfterTag(columns), rule)});
}

// The right side and the bottom end in color 0 and a block, the shadow's column; the top has none,
// as the shadow starts a row lower.
void BuildPaper(StyleTemplates& t, const std::string& frame, const std::string& text, const std::string& tag) {
  t.paperTop = Join({frame, "┌─┬"_cp, Repeat(kFrameInner, "─"_cp), "┬─┐"_cp});
  t.paperLeft = Join({frame, "│o│"_cp, text, " "});
  // Body text may carry color codes of its own, so the frame color is set again before the side.
  t.paperRight = Join({" ", frame, "│o│␃0█"_cp});
  t.paperBottom = Join({frame, "└─┴"_cp, TaggedRule(frame, tag, "─"_cp, kFrameInner), "┴─┘␃0█"_cp});
  t.paperShadow = Join({"   ", Repeat(ShadowColumns(kPaperColumns, 3), "▀"_cp)});
}

// The tab pieces come in halves because the tab is as wide as the sender's name, which goes
// between them.
void BuildBoxes(StyleTemplates& t, const std::string& frame, const std::string& text, const std::string& tag,
                const std::string& header) {
  t.boxLeft = Join({frame, "│"_cp, text, " "});
  t.boxRight = Join({" ", frame, "│␃0█"_cp});
  t.boxBottom = Join({frame, "╘"_cp, TaggedRule(frame, tag, "═"_cp, kFrameInner), "╛␃0█"_cp});
  t.shadow67 = Join({"  ", Repeat(ShadowColumns(kBoxColumns, 2), "▀"_cp)});
  t.tabTop = Join({"   ", frame, "┌"_cp, Repeat(kTabLabelColumns, "─"_cp)});
  t.tabTopEnd = "┐␃0"_cp;
  t.tabTitle = Join({frame, "╒══╡"_cp, header, " From: "});
  t.tabTitleEnd = Join({" ", frame, "│␃0█"_cp, frame});
  t.dateEnd = Join({frame, "╞═══╕␃0"_cp});
  t.tabBottom = Join({frame, "│  └"_cp, Repeat(kTabLabelColumns, "─"_cp)});
  t.tabBottomEnd = Join({"┘␃0█"_cp, text});
  // One column less of shadow makes up for the wider indent: 1 + 4 + (kTabLabelColumns - 1) ends
  // at the same column as tabTop's 3 + 1 + kTabLabelColumns, so the second halves line up.
  t.tabShadow = Join({frame, "│"_cp, text, "    ␃0"_cp, Repeat(kTabLabelColumns - 1, "▀"_cp)});
  t.tabShadowEnd = "▀▀"_cp;
}

// The pattern is two columns wide, so kCheckerColumns has to be even or the top loses a column in
// the division.
void BuildChecker(StyleTemplates& t, const std::string& frame, const std::string& text, const std::string& tag) {
  t.checkerTop = Join({frame, Repeat(kCheckerColumns / 2, "▀▄"_cp), "␃0"_cp});
  t.checkerLeft = Join({frame, "▀▄"_cp, text});
  t.checkerRight = Join({frame, "▀▄␃0█"_cp});
  // Besides the pairs, this rule takes 20 columns before its shadow block: 2 + 16 of label + 1 +
  // 1. The two pair counts must add up to kCheckerColumns / 2 - 10 to match the top.
  t.checkerBottom = Join({frame, Repeat(kCheckerPairsBeforeTag, "▀▄"_cp), "▀▌"_cp, tag, " CiteMaker! 2.3 "_cp, frame,
                          "▐"_cp, Repeat(kCheckerPairsAfterTag, "▀▄"_cp), "▀␃0█"_cp});
  t.checkerShadow = Join({"  ", Repeat(ShadowColumns(kCheckerColumns, 2), "▀"_cp)});
}

void BuildWindowAndCards(StyleTemplates& t, const std::string& frame, const std::string& text,
                         const std::string& tag) {
  t.windowTitle = Join({frame, "╔══[␃5■"_cp, frame, "]"});
  t.windowTitleEnd = "[ ]══╗␃0"_cp;
  t.windowLeft = Join({frame, "║"_cp, text, " "});
  t.windowRight = Join({" ", frame, "░␃0█"_cp});
  t.windowBottom = Join({frame, "╚"_cp, TaggedRule(frame, tag, "═"_cp, kFrameInner), "╝␃0█"_cp});
  t.linesBottom = Join({frame, TaggedRule(frame, tag, "─"_cp, kLinesColumns), "␃0"_cp});
  t.cardTop = Join({frame, "┌"_cp, Repeat(kFrameInner, "─"_cp), "┐␃0"_cp});
  t.cardRule = Join({frame, "├"_cp, Repeat(kFrameInner, "─"_cp), "┤␃0█"_cp});
  t.cardBottom = Join({frame, "└"_cp, TaggedRule(frame, tag, "─"_cp, kFrameInner), "┘␃0█"_cp});
  // The corner piece already holds one column of rule, hence the - 1: 2 + (kFrameInner - 1) + 1 is
  // as wide as cardTop.
  t.fileTop = Join({frame, "┌─"_cp, Repeat(kFrameInner - 1, "═"_cp), "┐␃0"_cp});
}

// Every piece, for putting the whole set into the quote's charset.
constexpr std::size_t kPieceCount = 33;
// A new field must be added to the list as well as to the count: raising kPieceCount alone leaves
// a null pointer at the array's end, which the conversion loop would dereference.
static_assert(sizeof(StyleTemplates) == kPieceCount * sizeof(std::string), "a new piece is missing below");
std::array<std::string*, kPieceCount> AllPieces(StyleTemplates& t) {
  return {&t.paperTop,     &t.paperLeft,     &t.paperRight,   &t.paperBottom,   &t.paperShadow,   &t.boxLeft,
          &t.boxRight,     &t.boxBottom,     &t.shadow67,     &t.tabTop,        &t.tabTopEnd,     &t.tabTitle,
          &t.tabTitleEnd,  &t.dateEnd,       &t.tabBottom,    &t.tabBottomEnd,  &t.tabShadow,     &t.tabShadowEnd,
          &t.checkerTop,   &t.checkerLeft,   &t.checkerRight, &t.checkerBottom, &t.checkerShadow, &t.windowTitle,
          &t.windowTitleEnd, &t.windowLeft,  &t.windowRight,  &t.windowBottom,  &t.linesBottom,   &t.cardTop,
          &t.cardRule,     &t.cardBottom,    &t.fileTop};
}

}  // namespace

// The builders can run in any order, but the conversion must follow them all and run once, since a
// second pass would read UTF-8 bytes as code page 437.
StyleTemplates BuildStyleTemplates(const ColorSet& colors, Charset charset) {
  // Each color piece is the whole code, ^C and the configured character.
  std::string frame = ColorCode(colors.frameColor);
  std::string text = ColorCode(colors.textColor);
  std::string tag = ColorCode(colors.tagColor);
  std::string header = ColorCode(colors.headerColor);
  StyleTemplates t;
  BuildPaper(t, frame, text, tag);
  BuildBoxes(t, frame, text, tag, header);
  BuildChecker(t, frame, text, tag);
  BuildWindowAndCards(t, frame, text, tag);
  // Composed in code page 437 as ever, then turned into the quote's charset.
  for (std::string* piece : AllPieces(t)) *piece = FramePiece(*piece, charset);
  return t;
}
