// Check mode, run after the BBS's editor.
#pragma once

#include <string>

#include "fingerprint/parallel_fold.h"
#include "platform/files.h"

// Deletes the quote file when it is unchanged since its fingerprint was
// stored, then deletes QUOTES.CRC. The quote is kept when it is the
// configuration file (configPath) under another name. A large quote is
// read on threads.
void RunCheckMode(const std::string& quotePath, const std::string& configPath, const FoldThreads& threads = {});

// The line of a QUOTES.CRC record that check mode compares, whole, with
// the fingerprint text: up to the first CR, byte 26 or the end, at most
// 255 bytes.
std::string ReadRecordLine(TextReader& record);
