// The list of reference quotes in tests/data/quote/golden.list: one case a
// line, "message style expected [configuration]", # for comments. Both the
// engine's own tests and the end-to-end tests go through it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

struct GoldenCase {
  std::string message, style, expected, configuration;
};

inline std::vector<GoldenCase> ReadGoldenList() {
  std::vector<GoldenCase> cases;
  std::istringstream list(ReadFileBytes(TestDataPath("quote/golden.list")));
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    GoldenCase c;
    fields >> c.message >> c.style >> c.expected >> c.configuration;
    cases.push_back(c);
  }
  return cases;
}
