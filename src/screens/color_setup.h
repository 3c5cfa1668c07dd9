// The sysop's color setup screen (setup mode): a sample quote in the four
// configured colors, stepped with the keys 1 to 4 and saved with S.
#pragma once

void RunColorSetup();

// Each redraws one sample in its digit's color and the digit in its label.
void DrawHeaderArea();
void DrawFrameArea();
void DrawTextArea();
void DrawTagArea();

// Puts back the default digits and redraws the four samples.
void RestoreDefaultColors();
