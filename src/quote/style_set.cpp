#include "quote/style_set.h"

#include "quote/band_styles.h"
#include "quote/card_styles.h"
#include "quote/framed_styles.h"

void WriteStylePhase(QuoteJob& job, StylePhase phase) {
  switch (job.chosenStyle) {
    case '1': WriteComputerPaper(job, phase); break;
    case '2': WritePlainBox(job, phase); break;
    case '3': WriteBox(job, phase); break;
    case '4': WriteCheckerBoard(job, phase); break;
    case '5': WriteWindow(job, phase); break;
    case '6': WriteLines(job, phase); break;
    case '7': WriteIndexCard(job, phase); break;
    case '8': WriteFileFolder(job, phase); break;
    case 'A': WriteCustomStyle(job, phase, job.run->config.styleA); break;
    case 'B': WriteCustomStyle(job, phase, job.run->config.styleB); break;
    default: break;
  }
}
