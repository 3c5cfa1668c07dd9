// Quote mode: the question, the style menu's key loop and the quote job.
#pragma once

#include <string>

#include "quote/styles/run_context.h"

// Runs the dialogue with the caller and, on a style key, the quote job.
// Returns the exit code (0 after a quote or ESC); the other ends (no
// message, the answer N, a failed creation) end the program themselves.
int RunQuoteMode(const RunContext& run, const std::string& messagePath, const std::string& quotePath);
