#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "frame.h"

// Text as an X server draws it in one of its core fonts, read back from a
// window's pixels: each string is drawn by the same server in the same font
// and looked for, pixel for pixel, in the window's image.
class CoreFontText {
 public:
  // Throws std::runtime_error if the server has no such font.
  CoreFontText(Display *display, const std::string &font);
  ~CoreFontText();
  CoreFontText(const CoreFontText &) = delete;
  CoreFontText &operator=(const CoreFontText &) = delete;

  // How wide `text` is drawn in the font, in pixels.
  int width(const std::string &text) const;

  // The lines `text` is shown in on `image`, in reading order: its words
  // one after another, a line as long as the next word is drawn after the
  // last one and a space, else a line below that starts with it. Stops at
  // the first word that is nowhere to be seen, so the lines hold all the
  // words only if every one was found.
  std::vector<std::string> linesOf(const std::string &text, const Frame &image) const;

 private:
  // Ink (anything but the ground) in a box as high as the font's lines.
  struct Ink {
    int width = 0, height = 0;
    std::vector<bool> on;
    bool at(int x, int y) const { return on[static_cast<std::size_t>(y) * width + x]; }
  };

  Display *display_;
  XFontStruct *font_;

  Ink drawn(const std::string &text) const;
  // Where `text` lies in `image` at (x, y): its ink exactly, and none
  // besides within its box.
  static bool matches(const Ink &text, const Ink &image, int x, int y);
  // The first place from row `top` down, each row from the left.
  struct Place {
    int x = 0, y = 0;
  };
  static std::optional<Place> find(const Ink &text, const Ink &image, int top);
};
