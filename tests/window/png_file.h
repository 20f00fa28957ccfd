#pragma once

#include <string>

#include "frame.h"

// Writes the frame as an 8-bit RGB PNG file; false if it cannot be written.
bool savePng(const Frame &frame, const std::string &path);
// Reads an 8-bit PNG file as RGB; an empty frame if it cannot be read.
Frame loadPng(const std::string &path);
