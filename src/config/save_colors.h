// Setup mode's save of the colors to CITEMAKR.CFG.
#pragma once

// Writes colorSet as the first four bytes of CITEMAKR.CFG, keeping the rest
// of an existing file; a new file holds exactly the four bytes. A file that
// cannot be opened or written ends the program with its run-time error.
void SaveColors();
