// The sysop's color setup screen (setup mode).
#pragma once

void RunColorSetup();
