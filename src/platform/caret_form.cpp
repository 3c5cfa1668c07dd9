/*
 * Recognises control bytes and finds their letters by adding 64, so 27 gives '['; 127 is the
 * exception.
 */
#include "platform/caret_form.h"

bool IsControlByte(unsigned char byte) { return byte < 32 || byte == 127; }

char CaretLetter(unsigned char controlByte) { return static_cast<char>(controlByte == 127 ? '?' : controlByte + 64); }
