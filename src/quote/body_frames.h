// What each style writes around a body line, for the engine that puts the
// line together in place.
#pragma once

#include <string>

#include "quote/templates.h"

struct BodyFrame {
  std::string left;   // before the line's text
  std::string right;  // after its padding, before the line end
};

// The frame of style ("1"-"8", "A", "B") from the templates t; false for
// any other key, whose style writes nothing.
bool FindBodyFrame(const StyleTemplates& t, char style, BodyFrame& frame);
