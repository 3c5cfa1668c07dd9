/*
 * Fits the two names of a message into the columns a header can spare. Names come back as read
 * when the window is at least kDefaultWidth or they already fit; otherwise they are cut by columns
 * and their lengths measured again.
 */
#include "quote/styles/header_names.h"

#include <algorithm>

#include "quote/styles/job.h"
#include "quote/window/column_measure.h"

namespace {

// The front of name within columns, not ending inside a color code.
std::string_view CutName(const QuoteJob& job, std::string_view name, int& length, long columns) {
  if (length <= columns) return name;
  TextFront front = FrontOf(ColumnCountOf(job.charset), name, static_cast<std::size_t>(std::max(0L, columns)));
  std::size_t bytes = front.bytes;
  // A cut right after ^C would leave it to take the next byte drawn as its color.
  if (bytes > 0 && name[bytes - 1] == '\x03') --bytes;
  name = name.substr(0, bytes);
  length = static_cast<int>(ColumnsOf(ColumnCountOf(job.charset), name));
  return name;
}

ShownNames NamesAsRead(const QuoteJob& job) {
  return {job.header.fromName, job.header.toName, job.fromLength, job.toLength};
}

bool HasRoomForAll(const QuoteJob& job) { return job.window.width >= kDefaultWidth; }

}  // namespace

ShownNames NamesWithin(const QuoteJob& job, long room) {
  ShownNames names = NamesAsRead(job);
  if (HasRoomForAll(job) || names.fromLength + names.toLength <= room) return names;
  // Each name keeps half the room, and what the other leaves of its half.
  long half = std::max(0L, room) / 2;
  // With room 20 and lengths 15 and 8 the recipient needs 8 of its 10, so the sender gets 12 and
  // the recipient the 8 left.
  long fromRoom = std::max(std::max(0L, room) - std::min<long>(names.toLength, half), 0L);
  names.from = CutName(job, names.from, names.fromLength, fromRoom);
  names.to = CutName(job, names.to, names.toLength, std::max(0L, room) - names.fromLength);
  return names;
}

ShownNames FromWithin(const QuoteJob& job, long room) {
  ShownNames names = NamesAsRead(job);
  if (!HasRoomForAll(job)) names.from = CutName(job, names.from, names.fromLength, room);
  return names;
}
