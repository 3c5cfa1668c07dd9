#include "platform/log_line.h"

#include <algorithm>

#include "platform/escaped_text.h"

namespace {

constexpr std::size_t kNoLimit = std::string::npos;

// Appends the escaped units of bytes while out stays within limit bytes;
// false when one did not fit (out then ends after a whole unit).
bool AppendEscaped(std::string& out, std::string_view bytes, bool quoted, std::size_t limit) {
  std::string unit;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t taken = NextEscapedUnit(bytes, at, EscapeForm::kLog, quoted, unit);
    if (limit != kNoLimit && out.size() + unit.size() > limit) return false;
    out += unit;
    at += taken;
  }
  return true;
}

bool NeedsQuotes(std::string_view param) {
  return param.empty() || param.find_first_of(" \t\"") != std::string_view::npos;
}

bool AppendPiece(std::string& out, std::string_view piece, std::size_t limit) {
  if (limit != kNoLimit && out.size() + piece.size() > limit) return false;
  out += piece;
  return true;
}

bool AppendArguments(std::string& out, const std::vector<std::string>& params, std::size_t limit) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    bool quoted = NeedsQuotes(params[i]);
    if (i != 0 && !AppendPiece(out, " ", limit)) return false;
    if (quoted && !AppendPiece(out, "\"", limit)) return false;
    if (!AppendEscaped(out, params[i], quoted, limit)) return false;
    if (quoted && !AppendPiece(out, "\"", limit)) return false;
  }
  return true;
}

// A field that takes more than limit bytes, cut after a whole unit so
// that it ends in the cut mark within them.
template <typename AppendField>
std::string FieldCutTo(std::size_t limit, AppendField appendField) {
  std::string field;
  if (limit < kLogCutMark.size()) return field;
  appendField(field, limit - kLogCutMark.size());
  field += kLogCutMark;
  return field;
}

}  // namespace

std::string LogEscaped(std::string_view bytes) {
  std::string out;
  AppendEscaped(out, bytes, false, kNoLimit);
  return out;
}

std::string LogArguments(const std::vector<std::string>& params) {
  std::string out;
  AppendArguments(out, params, kNoLimit);
  return out;
}

std::string ComposeLogLine(std::string_view time, long pid, std::string_view mode,
                           const std::vector<std::string>& params, int exitCode, std::string_view reason) {
  std::string args = LogArguments(params);
  std::string because = LogEscaped(reason);
  std::string head = std::string(time) + "\t" + std::to_string(pid) + "\t" + std::string(mode) + "\t";
  std::string exit = "\t" + std::to_string(exitCode) + "\t";
  std::size_t fixed = head.size() + exit.size() + 1;  // and the LF
  std::size_t room = kMaxLogLineBytes > fixed ? kMaxLogLineBytes - fixed : 0;
  if (args.size() + because.size() > room) {
    // Each field keeps what it needs up to half the room, and takes what
    // the other leaves of it.
    std::size_t half = room / 2;
    std::size_t argsLeave = args.size() < room ? room - args.size() : 0;  // what args leave of the room
    std::size_t argsRoom = because.size() <= half ? room - because.size() : std::max(half, argsLeave);
    std::size_t reasonRoom = room - std::min(args.size(), argsRoom);
    if (args.size() > argsRoom) {
      args = FieldCutTo(argsRoom, [&](std::string& out, std::size_t limit) { AppendArguments(out, params, limit); });
    }
    if (because.size() > reasonRoom) {
      because = FieldCutTo(reasonRoom,
                           [&](std::string& out, std::size_t limit) { AppendEscaped(out, reason, false, limit); });
    }
  }
  return head + args + exit + because + "\n";
}
