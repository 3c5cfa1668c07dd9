/*
 * Hands each exit code on to EndProgram; only code 1 first notes a usage error as the end reason
 * and writes the usage text, so for other codes no reason is noted here.
 */
#include "driver/exit_program.h"

#include "platform/cp437.h"
#include "platform/end_reason.h"
#include "platform/exit.h"
#include "platform/output.h"

void ExitProgram(int code) {
  if (code == 1) {
    NoteEnd(EndCause::kUsage);
    ConsoleWrite(
        "CiteMaker!  Version 2.3\r\n"
        "\r\n"
        "Usage: CITEMAKR [input msg] [output quoted text]  for normal quoting.\r\n"
        "       CITEMAKR [output quoted text] [/C]  to test for aborted messages.\r\n"
        "       CITEMAKR [/S]  to setup CiteMaker! quoting colors.\r\n"
        "\r\n"
        "Command Line Parameters Are Incorrect.  Please Inform Your Sysop.\r\n"_cp);
  }
  EndProgram(code);
}
