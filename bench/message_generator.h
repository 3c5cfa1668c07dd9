// Makes the benchmark's input messages: a sender line, a date line and a
// body of a chosen shape, from a fixed seed, so every run measures the
// same bytes. Messages are produced in chunks, so a 50 MB one never has
// to be held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class BodyShape {
  kEditorLines,  // 40 to 79 bytes a line, blank lines between paragraphs
  kOneLine,      // the whole body is a single line of words
  kOneWord,      // the whole body is a single line without a blank
  kWideLines,    // lines of close to 200 bytes
  kLongLines,    // one paragraph of lines of 286 bytes
};

struct MessagePlan {
  BodyShape shape = BodyShape::kEditorLines;
  std::size_t bodyBytes = 0;  // at least this much body, then the line ends
  std::uint64_t seed = 1993;
};

// Receives the message piece by piece, in order.
using ChunkFn = std::function<void(std::string_view chunk)>;

void GenerateMessage(const MessagePlan& plan, const ChunkFn& chunk);
std::string GenerateMessageText(const MessagePlan& plan);

// Writes the message into a new file at path; false when any step fails.
bool WriteMessageFile(const std::string& path, const MessagePlan& plan);
