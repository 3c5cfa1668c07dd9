// The sysop's color setup screen (setup mode): a sample quote in the four
// configured colors, stepped with the keys 1 to 4 and saved with S.
#pragma once

#include <string>

#include "config/config.h"

// Starts from colors, which the keys step; S saves them into the
// configuration at configPath.
void RunColorSetup(ColorSet& colors, const std::string& configPath);

// Each redraws one sample in its digit's color in colors and the digit in
// its label.
void DrawHeaderArea(const ColorSet& colors);
void DrawFrameArea(const ColorSet& colors);
void DrawTextArea(const ColorSet& colors);
void DrawTagArea(const ColorSet& colors);

// Puts back the default digits and redraws the four samples.
void RestoreDefaultColors(ColorSet& colors);
