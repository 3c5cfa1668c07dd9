// The driver's way out: the usage text for a wrong command line, then the
// platform layer's one exit path.
#pragma once

// With code 1 writes the usage text first; then ends with code.
[[noreturn]] void ExitProgram(int code);
