/*
 * Tells which lines of a text an image shows by having the X server draw the same words and
 * comparing pixels. linesOf() turns the image into a mask of ink and goes through the words:
 * drawn() makes the mask of a candidate line, matches() tests it where the current line starts,
 * and find() looks further down for a word that begins a new line. Colours play no part, since
 * both masks only tell ink from ground.
 */
#include "core_font_text.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {

// The ground is whatever the window's top left corner shows: its margin.
std::vector<bool> inkOf(const Frame &image) {
  std::vector<bool> on(image.pixels.size());
  // An empty image has no front pixel to read. In any other, text must not cover the corner pixel,
  // or ink and ground would be told apart wrongly.
  const Rgb ground = image.pixels.empty() ? Rgb{} : image.pixels.front();
  std::transform(image.pixels.begin(), image.pixels.end(), on.begin(),
                 [&](const Rgb &pixel) { return pixel != ground; });
  return on;
}

}  // namespace

CoreFontText::CoreFontText(Display *display, const std::string &font)
    : display_(display), font_(XLoadQueryFont(display, font.c_str())) {
  if (font_ == nullptr) throw std::runtime_error("the server has no font " + font);
}

CoreFontText::~CoreFontText() { XFreeFont(display_, font_); }

int CoreFontText::width(const std::string &text) const {
  return XTextWidth(font_, text.c_str(), static_cast<int>(text.size()));
}

// On a pixmap of the server's own depth, the ground its black.
CoreFontText::Ink CoreFontText::drawn(const std::string &text) const {
  // The text must not be empty, as X refuses a pixmap of width 0; the words linesOf() reads never
  // are.
  Ink ink;
  ink.width = width(text);
  // The height comes from the font and not from the letters, so the masks of all strings are
  // equally high and share a baseline.
  ink.height = font_->ascent + font_->descent;
  const Window root = DefaultRootWindow(display_);
  const int screen = DefaultScreen(display_);
  const Pixmap pixmap =
      XCreatePixmap(display_, root, static_cast<unsigned>(ink.width), static_cast<unsigned>(ink.height),
                    static_cast<unsigned>(DefaultDepth(display_, screen)));
  GC gc = XCreateGC(display_, pixmap, 0, nullptr);
  XSetForeground(display_, gc, BlackPixel(display_, screen));
  // A new pixmap's contents are undefined, so the ground has to be painted before the text.
  XFillRectangle(display_, pixmap, gc, 0, 0, static_cast<unsigned>(ink.width),
                 static_cast<unsigned>(ink.height));
  XSetForeground(display_, gc, WhitePixel(display_, screen));
  XSetFont(display_, gc, font_->fid);
  // The y given to XDrawString is the baseline; at `ascent` the top of the font's line falls on
  // row 0.
  XDrawString(display_, pixmap, gc, 0, font_->ascent, text.c_str(), static_cast<int>(text.size()));
  XImage *image = XGetImage(display_, pixmap, 0, 0, static_cast<unsigned>(ink.width),
                            static_cast<unsigned>(ink.height), AllPlanes, ZPixmap);
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x)
      ink.on.push_back(XGetPixel(image, x, y) != BlackPixel(display_, screen));
  XDestroyImage(image);
  XFreeGC(display_, gc);
  XFreePixmap(display_, pixmap);
  return ink;
}

bool CoreFontText::matches(const Ink &text, const Ink &image, int x, int y) {
  // at() does not check its indexes, so a box that leaves the image is turned away first.
  if (x < 0 || y < 0 || x + text.width > image.width || y + text.height > image.height) return false;
  // Ground has to match as well as ink, but only within the box. What follows to its right is
  // ignored, which lets a line be found by its first word alone.
  for (int row = 0; row < text.height; ++row)
    for (int column = 0; column < text.width; ++column)
      if (text.at(column, row) != image.at(x + column, y + row)) return false;
  return true;
}

std::optional<CoreFontText::Place> CoreFontText::find(const Ink &text, const Ink &image, int top) {
  for (int y = top; y + text.height <= image.height; ++y)
    for (int x = 0; x + text.width <= image.width; ++x)
      if (matches(text, image, x, y)) return Place{x, y};
  return std::nullopt;
}

std::vector<std::string> CoreFontText::linesOf(const std::string &text, const Frame &image) const {
  const Ink shown{image.width, image.height, inkOf(image)};
  std::vector<std::string> lines;
  Place line;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    // The whole longer line is drawn again and compared from its start, so the new word must stand
    // exactly one drawn space after the last.
    if (!lines.empty() && matches(drawn(lines.back() + " " + word), shown, line.x, line.y)) {
      lines.back() += " " + word;
      continue;
    }
    // The next line lies wholly below this one.
    const auto start = find(drawn(word), shown, lines.empty() ? 0 : line.y + font_->ascent + font_->descent);
    if (!start) break;
    // Later words are tried here first. For a line at row 20 in a font with ascent 11 and descent
    // 2, the search for the next line begins at row 33.
    line = *start;
    lines.push_back(word);
  }
  return lines;
}
