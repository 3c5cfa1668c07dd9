/*
 * Gives the screen functions bodies that draw nothing and read no keys; only previewMode changes,
 * on at StartPreview and off at EndPreview.
 */
#include "screens/boxes.h"
#include "screens/color_setup.h"
#include "screens/menu.h"
#include "screens/preview.h"
#include "screens/select_lines.h"

void DrawMenuScreen(const QuoteSession&) {}
void ShowInformation(const QuoteSession&) {}
void ShowHelp(const QuoteSession&) {}
void SelectLines(QuoteSession&) {}
void StartPreview(QuoteSession& session) { session.previewMode = true; }
void RunPreview(QuoteSession&) {}
void EndPreview(QuoteSession& session) { session.previewMode = false; }
void RunColorSetup() {}
