// CITEMAKR.CFG: the four color digits of the quote frames and the two
// custom styles A and B. Read once at start-up; setup mode saves the colors.
#pragma once

#include <string>

#include "console/files.h"

// The configuration file, always in the current directory.
inline constexpr char kConfigFileName[] = "CITEMAKR.CFG";

// One BBS color digit each, normally "0" to "7"; any byte is used as stored.
struct ColorSet {
  char headerColor = '4';
  char frameColor = '7';
  char textColor = '0';
  char tagColor = '1';
};

// A style whose header and footer lines come from the configuration file.
// name is filled with blanks to 17 characters for A and 13 for B (columns,
// with --charset=utf-8, where all three are UTF-8).
struct CustomStyle {
  std::string name;
  std::string headerLine;
  std::string footerLine;
};

// The names of styles that the file leaves undefined.
inline constexpr char kUndefinedNameA[] = "UNDEFINED        ";
inline constexpr char kUndefinedNameB[] = "UNDEFINED    ";

extern ColorSet colorSet;
extern CustomStyle customStyleA;
extern CustomStyle customStyleB;

// Loads CITEMAKR.CFG from the current directory over the defaults; a
// missing file leaves the defaults. A file that cannot be read ends the
// program with its run-time error.
void ReadConfiguration();
// The same, from an open reader (which it does not close). Only what the
// bytes reach is changed; the rest keeps its current value.
void ReadConfigurationFrom(TextReader& reader);
// Puts the built-in defaults back (for tests).
void ResetConfiguration();

// Writes colorSet as the first four bytes of CITEMAKR.CFG, keeping the rest
// of an existing file; a new file holds exactly the four bytes. A file that
// cannot be opened or written ends the program with its run-time error.
void SaveColors();

// True when custom style key ('A' or 'B', either case) has a name other
// than its default.
bool IsCustomStyleDefined(char key);
