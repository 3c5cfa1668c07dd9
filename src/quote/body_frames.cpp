#include "quote/body_frames.h"

#include "quote/templates.h"

// The same pieces, in the same order, as the style writers' body phase.
bool FindBodyFrame(const StyleTemplates& t, char style, BodyFrame& frame) {
  switch (style) {
    case '1': frame = {t.paperLeft, t.paperRight}; return true;
    case '2':
    case '3':
    case '7':
    case '8': frame = {t.boxLeft, t.boxRight}; return true;
    case '4': frame = {t.checkerLeft + " ", " " + t.checkerRight}; return true;
    case '5': frame = {t.windowLeft, t.windowRight}; return true;
    case '6':
    case 'A':
    case 'B': frame = {}; return true;
    default: return false;
  }
}
