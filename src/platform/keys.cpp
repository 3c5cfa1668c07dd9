#include "platform/keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/control_bytes.h"
#include "platform/end_reason.h"
#include "platform/exit.h"
#include "platform/file_system.h"
#include "platform/output.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {

constexpr int kSequenceGapMs = 50;  // bytes of one key arrive closer than this
constexpr int kEndOfInput = -1;
constexpr int kNothingYet = -2;

struct KeyInput {
  int fd = STDIN_FILENO;
  // One byte per read: what the caller typed after the last key we take
  // stays in the terminal for the program the BBS runs next (its editor).
  unsigned char buffer[1];
  int next = 0;
  int count = 0;
  bool ended = false;
  int pushedBack = -1;
};
KeyInput input;
int keyWaitLimitSeconds = 0;  // 0: no limit

using Clock = std::chrono::steady_clock;

// The milliseconds left until deadline, at least 0.
int MsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits up to timeoutMs (-1: for ever) for input or a signal; a signal
// that interrupts the wait (and does not end the run) takes none of it.
bool WaitForInput(int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd fds[2] = {{input.fd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
    int ready = poll(fds, SignalWakeFd() >= 0 ? 2 : 1, timeoutMs < 0 ? -1 : MsUntil(deadline));
    EndIfSignalled();
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return true;  // let read() report it
    return ready > 0;
  }
}

// The next byte, kEndOfInput once the input has ended (or failed: a
// vanished terminal is the caller hanging up), or kNothingYet on time-out.
int NextByte(int timeoutMs) {
  if (input.pushedBack >= 0) {
    int byte = input.pushedBack;
    input.pushedBack = -1;
    return byte;
  }
  while (input.next == input.count) {
    if (input.ended) return kEndOfInput;
    if (!WaitForInput(timeoutMs)) return kNothingYet;
    ssize_t n = Files().Read(input.fd, input.buffer, sizeof input.buffer);
    EndIfSignalled();
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      input.ended = true;
      return kEndOfInput;
    }
    input.next = 0;
    input.count = static_cast<int>(n);
  }
  return input.buffer[input.next++];
}

// A byte that cannot be part of a CSI sequence ends it and is the next
// key (Ctrl-C then still ends the run). false when the sequence ended.
bool TakeCsiByte(int c) {
  if (c < 0 || (c >= 0x40 && c <= 0x7E)) return false;  // final byte, or the gap timed out
  if (c < 0x20 || c > 0x7E) {
    input.pushedBack = c;
    return false;
  }
  return true;
}

// An OSC or DCS string runs to BEL or ESC \ (or to a gap in the input).
// Ctrl-C inside it still ends the run.
void SkipControlString() {
  for (;;) {
    int c = NextByte(kSequenceGapMs);
    if (c < 0 || c == kBel) return;
    if (c == kCtrlCKey) EndOnUserBreak();
    if (c == kEsc) {
      int next = NextByte(kSequenceGapMs);
      if (next >= 0 && next != '\\') input.pushedBack = next;
      return;
    }
  }
}

// After ESC: a cursor or function key's sequence, or a control string, is
// swallowed whole however long it is and yields 0; anything else leaves
// the ESC a key of its own.
unsigned char ReadAfterEscape() {
  int byte = NextByte(kSequenceGapMs);
  if (byte == '[') {
    while (TakeCsiByte(NextByte(kSequenceGapMs))) {
    }
    return 0;
  }
  if (byte == ']' || byte == 'P') {
    SkipControlString();
    return 0;
  }
  if (byte == 'O') {
    int c = NextByte(kSequenceGapMs);
    if (c >= 0 && (c < 0x20 || c > 0x7E)) input.pushedBack = c;  // Ctrl-C stays a break
    return 0;
  }
  if (byte >= 0) input.pushedBack = byte;
  return kEsc;
}

// No key within the limit: the run ends as a hang-up does.
[[noreturn]] void EndOnNoKey() {
  EndReason reason;
  reason.cause = EndCause::kNoKey;
  reason.detail = std::to_string(keyWaitLimitSeconds);
  NoteEnd(reason);
  EndOnUserBreak();
}

}  // namespace

unsigned char GetKey() {
  ConsoleFlushBeforeKey();
  EnterRawMode(input.fd);
  int byte = NextByte(keyWaitLimitSeconds > 0 ? keyWaitLimitSeconds * 1000 : -1);
  if (byte == kNothingYet) EndOnNoKey();
  if (byte == kEndOfInput || byte == kCtrlCKey) {
    NoteEnd(byte == kCtrlCKey ? EndCause::kCtrlC : EndCause::kEndOfInput);
    EndOnUserBreak();
  }
  if (byte == kEsc) return ReadAfterEscape();
  return static_cast<unsigned char>(byte);
}

void SetKeyWaitLimit(int seconds) { keyWaitLimitSeconds = seconds; }

void SetKeyInput(int fd) {
  input = KeyInput{};
  input.fd = fd;
}
