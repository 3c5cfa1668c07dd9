#include "options/help_text.h"

#include "options/color_dialects.h"
#include "platform/program_version.h"

namespace {

constexpr std::string_view kHelpBeforeColors =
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

// After the --colors line, which names the dialects from their table.
constexpr std::string_view kHelpAfterColors =
    "                           codes (byte 3 and a digit), Ctrl-A codes, pipe\n"
    "                           codes, or none (default heart)\n"
    "  --message-form=header|body   header: the message begins with a sender\n"
    "                           line and a date line; body: the whole file is\n"
    "                           the message body (default header)\n"
    "  --line-ends=dos|any      dos: CR LF or a lone CR ends a line; any: a lone\n"
    "                           LF does too (default dos with the header form,\n"
    "                           any with the body form or when the message's\n"
    "                           first line end is a lone LF)\n"
    "  --control-lines=keep|drop   drop leaves out the body lines that begin\n"
    "                           with byte 4 (default keep)\n"
    "  --from=NAME              the sender's name, in place of the sender line\n"
    "                           (default: the sender line; empty in the body form)\n"
    "  --to=NAME                the recipient's name, in place of ALL (cut so\n"
    "                           that sender and recipient take 45 bytes at most)\n"
    "  --date=YYYY-MM-DD        the message's date, in place of the date line\n"
    "                           (default: the date line; none in the body form)\n"
    "  --charset=cp437|utf-8    charset of the message, of --from, of\n"
    "                           CITEMAKR.CFG's texts and of the quote file\n"
    "                           (default cp437)\n"
    "  --screen-charset=cp437|utf-8   charset of the screens (default cp437)\n"
    "  --log=FILE               append one line about the run to FILE (default:\n"
    "                           no log)\n"
    "  --config=FILE            read and save the configuration in FILE in place\n"
    "                           of CITEMAKR.CFG in the working directory\n"
    "  --threads=N              threads for a large message or quote, 1 to 64\n"
    "                           (default: one on a busy host; the idle CPUs,\n"
    "                           at most 4, when 3 or more of them are idle)\n"
    "  --idle-timeout=SECONDS   end the run as a hang-up does when no key comes\n"
    "                           for SECONDS (0 to 86400; default 0, no limit)\n"
    "  --reflow=classic|paragraphs   classic: the end of a long line is carried\n"
    "                           into the next; paragraphs: blank lines, quoted\n"
    "                           lines, signatures, lists and lines laid out by\n"
    "                           hand stay as written, and prose is re-flowed\n"
    "                           by paragraphs (default: CITEMAKR.CFG's reflow=\n"
    "                           setting, else classic; initials styles always\n"
    "                           use paragraphs)\n"
    "  --width=N                the columns the framed styles re-flow the\n"
    "                           message to, 30 to 120, for callers with wide\n"
    "                           terminals (default 64); --check-config with it\n"
    "                           tells the columns the frames then take\n"
    "  --check-config           report how each line of CITEMAKR.CFG is read\n"
    "  --help                   show this text and end\n"
    "  --version                show the version and end\n"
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
  return std::string(kHelpBeforeColors) + "  --colors=" + JoinColorDialectNames("|", "|") +
         "   colour codes in the quote file: heart\n" + std::string(kHelpAfterColors) + BugReportLine();
}

std::string CitemakrVersionText() { return VersionText("citemakr"); }
