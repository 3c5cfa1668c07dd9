/*
 * Builds the texts for --help and --version as plain strings and leaves the printing to the
 * caller. The help is a fixed introduction, then one entry for each row of OptionTable in table
 * order, then a fixed closing part and the bug report line, so a new row in the table appears here
 * by itself. The usage lines and exit statuses are typed out and must be edited by hand when that
 * behaviour changes.
 */
#include "options/help_text.h"

#include "options/option_values.h"
#include "platform/program_version.h"

namespace {

constexpr std::string_view kHelpBeforeOptions =
    "citemakr - the message quoter of a bulletin-board system (BBS)\n"
    "\n"
    "When a caller replies to a message, the BBS runs citemakr to turn the\n"
    "message into a quote for the reply: it asks the caller whether to quote,\n"
    "offers ten framed styles, and writes the message re-flowed to 64 columns\n"
    "with the BBS's colour codes. After the editor, check mode deletes a quote\n"
    "that was left untouched, which tells the BBS the reply was abandoned.\n"
    "\n"
    "Usage:\n"
    "  citemakr [OPTION]... MESSAGE QUOTE   quote MESSAGE into the file QUOTE\n"
    "  citemakr [OPTION]... QUOTE /C        check mode: delete QUOTE if untouched\n"
    "  citemakr [OPTION]... /S              set up the quoting colours\n"
    "\n"
    "Options may stand anywhere; \"--\" ends them, so that a file name that\n"
    "begins with \"--\" can follow. Each is written --name=value; the last of\n"
    "an option given twice counts. Without options every file is written as\n"
    "it always has been.\n"
    "\n";

// Each option's first line: "  --name=VALUE", its help text from this
// column, or three blanks after a longer one.
constexpr std::size_t kHelpColumn = 27;
constexpr std::string_view kHelpGap = "   ";

void AppendOptionHelp(std::string& text, const OptionRow& option) {
  std::string head = "  " + std::string(option.name);
  // An option without a value form is shown bare, with no "=" after its name.
  if (!option.valueForm.empty()) head += "=" + std::string(option.valueForm);
  text += head;
  // Testing before subtracting keeps the unsigned difference from wrapping. "
  // --idle-timeout=SECONDS" has 24 characters and just fits with 3 blanks; "
  // --message-form=header|body" has 28, so its text starts after the gap, at offset 31.
  if (head.size() + kHelpGap.size() <= kHelpColumn) {
    text.append(kHelpColumn - head.size(), ' ');
  } else {
    text += kHelpGap;
  }
  for (char c : option.help) {
    text += c;
    // The indent follows each '\n' at once, so a help text that ended in one would leave a line of
    // blanks.
    if (c == '\n') text.append(kHelpColumn, ' ');
  }
  text += '\n';
}

constexpr std::string_view kHelpAfterOptions =
    "\n"
    "Exit status: 0 a quote was written, or ESC, or check or setup mode ended;\n"
    "1 a wrong command line; 2 the message cannot be opened, the caller\n"
    "answered N, or the quote cannot be created; 3 --check-config found a\n"
    "problem; 255 the caller broke off, hung up or typed nothing for\n"
    "--idle-timeout; any other number a failed file operation (its run-time\n"
    "error). Only a run-time error prints a \"Runtime error\" line, so a\n"
    "failed file operation numbered 3 (path not found) is told from\n"
    "--check-config's 3 by that line.\n"
    "\n";

}  // namespace

std::string CitemakrHelpText() {
  std::string text(kHelpBeforeOptions);
  for (const OptionRow& option : OptionTable()) AppendOptionHelp(text, option);
  return text + std::string(kHelpAfterOptions) + BugReportLine();
}

std::string CitemakrVersionText() { return VersionText("citemakr"); }
