/*
 * Shows a message in a window made with Xlib alone and blocks until it is closed or its time is
 * up. showMessage wraps the text first, because the window's size follows from the lines, then
 * hands over to showUntilClosed, whose event loop calls draw on exposure. The font is used
 * throughout, so it is freed only after that loop.
 */
#include "platform/linux/message_window.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "platform/linux/window_identity.h"

namespace {

char TITLE[] = "Ziegbar startet nicht";
// Every X server has it built in.
const char FONT[] = "fixed";
// The longest line, in the font's widest glyphs: a short read across.
constexpr int LINE_GLYPHS = 60;
// How long the message stays when the player does not close it.
constexpr std::chrono::seconds SHOWN_FOR(10);

// Worked out once and reused for each repaint. The font is borrowed: showMessage loads and frees
// it.
struct Text {
  XFontStruct *font;
  std::vector<std::string> lines;
  int lineHeight, margin;
};

int widthOf(XFontStruct *font, const std::string &text) {
  return XTextWidth(font, text.c_str(), static_cast<int>(text.size()));
}

// Whole words to a line, as many as fit in `most` pixels; a word longer
// than that has a line of its own.
std::vector<std::string> wrapped(XFontStruct *font, const std::string &message, int most) {
  std::vector<std::string> lines;
  std::istringstream words(message);
  std::string word;
  while (words >> word) {
    // Measures the joined line, space included. The empty check comes first because back() needs
    // an element. Line breaks in the message count as plain spaces.
    if (!lines.empty() && widthOf(font, lines.back() + " " + word) <= most)
      lines.back() += " " + word;
    else
      lines.push_back(word);
  }
  return lines;
}

void draw(Display *display, Window window, GC gc, const Text &text) {
  XClearWindow(display, window);
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const std::string &line = text.lines[i];
    // XDrawString takes the baseline, not the top, hence the ascent: with ascent 11 and margin and
    // line height 13, the first two lines sit at 24 and 37.
    const int baseline = text.margin + text.font->ascent + static_cast<int>(i) * text.lineHeight;
    XDrawString(display, window, gc, text.margin, baseline, line.c_str(), static_cast<int>(line.size()));
  }
}

// Redraws what the server asks for until the window manager passes on the
// player's close or the time is up.
void showUntilClosed(Display *display, Window window, GC gc, const Text &text) {
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
  // Fixed before the loop, so events do not prolong the stay.
  const auto end = std::chrono::steady_clock::now() + SHOWN_FOR;
  for (;;) {
    // Empties the queue before sleeping: events Xlib has already read would not wake poll.
    // XPending also sends buffered requests.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      // A count above 0 means more Expose events follow; the last one repaints the whole window.
      if (event.type == Expose && event.xexpose.count == 0) draw(display, window, gc, text);
      if (event.type == ClientMessage && event.xclient.message_type == protocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == close)
        return;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

void showMessage(Display *display, const std::string &message) {
  XFontStruct *font = XLoadQueryFont(display, FONT);
  if (font == nullptr) return;
  const int screen = DefaultScreen(display);
  const int lineHeight = font->ascent + font->descent;
  const int margin = lineHeight;
  // With a widest glyph of 6 and a line height of 13, this is 360 pixels, or less on a screen
  // narrower than 386.
  const int most = std::min(LINE_GLYPHS * font->max_bounds.width, DisplayWidth(display, screen) - 2 * margin);
  Text text{font, wrapped(font, message, most), lineHeight, margin};
  int widest = 0;
  for (const std::string &line : text.lines) widest = std::max(widest, widthOf(font, line));

  XSizeHints size{};
  // Equal minimum and maximum ask for a fixed size, as the lines are not wrapped again.
  size.flags = PPosition | PMinSize | PMaxSize;
  size.width = size.min_width = size.max_width = widest + 2 * margin;
  size.height = size.min_height = size.max_height =
      static_cast<int>(text.lines.size()) * lineHeight + 2 * margin;
  size.x = (DisplayWidth(display, screen) - size.width) / 2;
  size.y = (DisplayHeight(display, screen) - size.height) / 2;
  const Window window = XCreateSimpleWindow(
      display, RootWindow(display, screen), size.x, size.y, static_cast<unsigned>(size.width),
      static_cast<unsigned>(size.height), 0, BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, TITLE);
  XSetWMNormalHints(display, window, &size);
  Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
  // Asks the window manager to send the close as a message, which showUntilClosed waits for,
  // instead of cutting the connection.
  XSetWMProtocols(display, window, &close, 1);
  nameWindow(display, window, window);
  // Selected before mapping, so the first Expose, which brings the first drawing, is not missed.
  XSelectInput(display, window, ExposureMask);

  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetFont(display, gc, font->fid);
  XSetForeground(display, gc, BlackPixel(display, screen));
  XMapWindow(display, window);
  showUntilClosed(display, window, gc, text);

  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XFreeFont(display, font);
  // Returns once the server has handled the destroy request, so the window does not linger.
  XSync(display, False);
}
