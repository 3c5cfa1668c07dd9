// The control bytes that keys, text files and the BBS's colour codes are
// made of, each named once.
#pragma once

inline constexpr char kColorByte = 3;  // a BBS colour code: this byte, then its digit
inline constexpr char kCtrlCKey = 3;   // as a key: the caller's break
inline constexpr char kBel = 7;
inline constexpr char kBackspace = 8;
inline constexpr char kLf = 10;
inline constexpr char kCr = 13;
inline constexpr char kCtrlZ = 26;  // the end of a DOS text file
inline constexpr char kEsc = 27;
