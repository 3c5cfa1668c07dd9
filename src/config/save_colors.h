// Setup mode's save of the colors to the configuration file.
#pragma once

// Writes colorSet as the first four bytes of the configuration file
// (ConfigurationPath), keeping the rest of an existing file; a new file
// holds exactly the four bytes. A file that cannot be opened or written
// ends the program with its run-time error.
void SaveColors();
