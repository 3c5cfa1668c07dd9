// What the long options cost on the 50 MB message: each option's quote run
// timed in turn with the default one, and its ratio to it set against the
// target (at most 1.5 times the default; 2 for the paragraph rules).
#pragma once

#include <string>

// Returns the number of targets missed.
int MeasureOptionCosts(const std::string& citemakr, const std::string& scratch, int runs);
