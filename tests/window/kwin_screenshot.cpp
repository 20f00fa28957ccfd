/*
 * Fetches a screen area from KWin over D-Bus and converts it to a Frame. The answer comes in two
 * parts: the reply message carries the size, stride and format, while the raw pixels arrive
 * through a pipe whose writing end goes along with the call. The reply is awaited first, then the
 * pipe is drained, and only then are the two checked against each other. A failed connection or
 * call, an unlisted format or too few bytes gives an empty Frame.
 */
#include "kwin_screenshot.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// How long KWin may take to draw the next frame and answer.
constexpr int ANSWER_MILLISECONDS = 20000;
// QImage's 32-bit formats (RGB32, ARGB32, ARGB32_Premultiplied): blue,
// green, red, alpha in memory on a little-endian machine.
constexpr std::uint32_t BGRA_FORMATS[] = {4, 5, 6};

// Lets unique_ptr release libdbus objects. A private connection must be closed by its owner before
// the last reference goes; a message only needs its reference dropped.
struct Closer {
  void operator()(DBusConnection *bus) const {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
  }
  void operator()(DBusMessage *message) const { dbus_message_unref(message); }
};

// The unsigned numbers in the answer's a{sv}, by key.
std::map<std::string, std::uint32_t> numbersIn(DBusMessage *answer) {
  std::map<std::string, std::uint32_t> numbers;
  DBusMessageIter top, entries;
  // An answer of another shape gives an empty map. The caller's lookups then read 0, which is not
  // among the accepted formats.
  if (!dbus_message_iter_init(answer, &top) || dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_ARRAY)
    return numbers;
  for (dbus_message_iter_recurse(&top, &entries);
       dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&entries)) {
    // Two levels down: the dictionary entry holds the key and a variant, and the variant holds the
    // value. Values of other types are passed over.
    DBusMessageIter entry, value;
    dbus_message_iter_recurse(&entries, &entry);
    const char *key = nullptr;
    dbus_message_iter_get_basic(&entry, &key);
    dbus_message_iter_next(&entry);
    dbus_message_iter_recurse(&entry, &value);
    if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_UINT32) {
      dbus_uint32_t number = 0;
      dbus_message_iter_get_basic(&value, &number);
      numbers[key] = number;
    }
  }
  return numbers;
}

// What comes through the pipe until it ends, or until KWin has written
// nothing for a while.
std::vector<unsigned char> readAll(int fd) {
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  pollfd readable{fd, POLLIN, 0};
  // The time limit applies to each wait, not to the whole transfer, so a slow but steady writer is
  // read to its end. When the writing end closes, poll returns and read gives 0, which ends the
  // loop.
  while (poll(&readable, 1, ANSWER_MILLISECONDS) > 0) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

}  // namespace

Frame kwinScreenshot(const std::string &bus, const Rect &area) {
  DBusError error;
  dbus_error_init(&error);
  const std::unique_ptr<DBusConnection, Closer> connection(dbus_connection_open_private(bus.c_str(), &error));
  // A connection opened by address has not yet introduced itself to the bus; without registering
  // it has no name of its own and cannot make calls through it.
  if (!connection || !dbus_bus_register(connection.get(), &error)) {
    dbus_error_free(&error);
    return Frame{};
  }
  std::unique_ptr<DBusMessage, Closer> call(dbus_message_new_method_call(
      "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea"));
  int pipe[2];
  // Close-on-exec keeps a program started meanwhile from inheriting the writing end, which would
  // hold the pipe open after KWin is done.
  if (!call || pipe2(pipe, O_CLOEXEC) != 0) return Frame{};
  const dbus_int32_t x = area.x, y = area.y;
  const dbus_uint32_t width = area.width, height = area.height;
  DBusMessageIter arguments, options;
  dbus_message_iter_init_append(call.get(), &arguments);
  dbus_message_iter_append_basic(&arguments, DBUS_TYPE_INT32, &x);
  dbus_message_iter_append_basic(&arguments, DBUS_TYPE_INT32, &y);
  dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &width);
  dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &height);
  // No options are set, but the empty dictionary must still be there for the call to match the
  // method's signature.
  dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &options);
  dbus_message_iter_close_container(&arguments, &options);
  dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UNIX_FD, &pipe[1]);
  const std::unique_ptr<DBusMessage, Closer> answer(
      dbus_connection_send_with_reply_and_block(connection.get(), call.get(), ANSWER_MILLISECONDS, &error));
  // KWin holds its own copy of the writing end (the call held one more):
  // the pipe ends when KWin is done.
  call.reset();
  close(pipe[1]);
  if (!answer) {
    dbus_error_free(&error);
    close(pipe[0]);
    return Frame{};
  }
  const std::vector<unsigned char> bytes = readAll(pipe[0]);
  close(pipe[0]);

  auto numbers = numbersIn(answer.get());
  const std::uint32_t format = numbers["format"], stride = numbers["stride"];
  Frame frame;
  // These checks keep the index in the loop below within bytes: each row must hold four bytes a
  // pixel, and all rows must have arrived. At 100 by 50 pixels with a stride of 400, that takes
  // 20000 bytes.
  if (std::find(std::begin(BGRA_FORMATS), std::end(BGRA_FORMATS), format) == std::end(BGRA_FORMATS) ||
      bytes.size() < static_cast<std::size_t>(stride) * numbers["height"] || stride < numbers["width"] * 4)
    return frame;
  frame.width = static_cast<int>(numbers["width"]);
  frame.height = static_cast<int>(numbers["height"]);
  frame.pixels.reserve(static_cast<std::size_t>(frame.width) * frame.height);
  for (int row = 0; row < frame.height; ++row)
    for (int column = 0; column < frame.width; ++column) {
      // Rows are stride bytes apart, which may be more than width * 4. With a stride of 416, row
      // 2, column 3 starts at 2 * 416 + 12 = 844. The bytes are taken in reverse to give red,
      // green, blue, and the alpha is dropped.
      const unsigned char *pixel = &bytes[static_cast<std::size_t>(row) * stride + column * 4];
      frame.pixels.push_back(Rgb{pixel[2], pixel[1], pixel[0]});
    }
  return frame;
}
