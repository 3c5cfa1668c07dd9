// The constant frame pieces of the built-in styles, composed once from the
// configured colors, in the quote file's charset (code page 437, or UTF-8
// with --charset=utf-8).
#pragma once

#include <string>

#include "options/program_options.h"

struct StyleTemplates {
  std::string paperTop, paperLeft, paperRight, paperBottom, paperShadow;
  std::string boxLeft, boxRight, boxBottom, shadow67;
  std::string tabTop, tabTopEnd, tabTitle, tabTitleEnd, dateEnd;
  std::string tabBottom, tabBottomEnd, tabShadow, tabShadowEnd;
  std::string checkerTop, checkerLeft, checkerRight, checkerBottom, checkerShadow;
  std::string windowTitle, windowTitleEnd, windowLeft, windowRight, windowBottom;
  std::string linesBottom;
  std::string cardTop, cardRule, cardBottom;
  std::string fileTop;
};

struct ColorSet;
// Composes the pieces in colors, in charset; the run does it once, after
// the configuration is read.
StyleTemplates BuildStyleTemplates(const ColorSet& colors, Charset charset);
