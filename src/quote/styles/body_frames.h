// What each style writes around a body line, for the engines that put the
// line together themselves: the style table's built pieces.
#pragma once

#include <string>

#include "quote/styles/style_table.h"

struct BodyFrame {
  std::string left;   // before the line's text
  std::string right;  // after its padding, before the line end
};

// The frame of style ("1"-"8", "A", "B") in the built styles; false for
// any other key, whose style writes nothing.
bool FindBodyFrame(const BuiltStyles& styles, char style, BodyFrame& frame);
