// The properties the fuzz targets hold the program to. Each check takes
// one raw fuzz input and returns an empty string when the property holds,
// or a readable account of how it failed. The fuzz targets and the
// regression test over kept inputs share them.
#pragma once

#include <string>
#include <string_view>

// Input: style selector, start and finish line, a two-byte configuration
// length (low byte first), the configuration bytes, then the message.
// Quotes the message in memory and in preview; both must agree, the
// frames must be whole, every body line must show 64 columns (an initials
// style's: its prefix and no more than its width, or a quoted line with
// one ">" more), and the quote's body must hold exactly the non-blank
// bytes of the quoted lines, in order.
std::string CheckQuoteInput(std::string_view input);
// The same with the charset the options hold: utf8 when they say UTF-8.
std::string CheckQuoteInputAs(std::string_view input, bool utf8);

// Input: as for CheckQuoteInput. The UTF-8 reader must take every byte into
// exactly one character, agreeing with a plain reading of the encoding
// rules; then the properties of CheckQuoteInput hold with --charset=utf-8,
// and the whole quote is valid UTF-8.
std::string CheckUtf8Input(std::string_view input);

// Input: a whole CITEMAKR.CFG. The configuration read must match a plain
// reading of the file layout, and the names must keep their widths.
std::string CheckConfigInput(std::string_view input);

// Input: the lines after line 7 of a CITEMAKR.CFG that defines both
// custom styles, then (after the first byte 26, when there is one) a
// message. The prefix and width read must match a plain reading of the
// settings, the --check-config report must account for every line and
// give exit code 3 exactly when it ignored one, and both styles must quote
// the message without losing a byte.
std::string CheckSettingsInput(std::string_view input);

// Input: a flag byte, a payload length, the payload, then the rest of a
// QUOTES.CRC (put behind the payload's fingerprint when flag bit 0 is
// set). The fast CRC must equal the byte-wise one, the hex text must read
// back, and the record must match the fingerprint exactly when its first
// line is the eight digits.
std::string CheckRecordInput(std::string_view input);

// Input: the words of a command line, separated by NUL bytes. The
// parameters must be exactly the words that are not options, the options
// stored must hold only values they take (a real --date, a --from without
// control bytes, line ends resolved from the form), a bad option must come
// with one printable error line, and the line given twice must parse the
// same.
std::string CheckOptionsInput(std::string_view input);

// Input: the reason, then the parameters, separated by NUL bytes. The run
// log's line must be at most 4,096 bytes, one line of six fields with no
// control byte, DEL or C1 control raw, and its ARGS and REASON must read
// back as the parameters and the reason, or as their beginnings when cut
// (between characters, marked, and only when the line is full).
std::string CheckLogInput(std::string_view input);
