// Reproducible random bytes for tests.
#pragma once

#include <cstddef>
#include <random>
#include <string>

// Seeds a new generator on each call, so equal size and seed give the same bytes again.
inline std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(gen));
  return bytes;
}
