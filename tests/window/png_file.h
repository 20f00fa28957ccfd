#pragma once

#include <string>

#include "frame.h"

// Writes the frame as an 8-bit RGB PNG file; false if it cannot be written.
bool savePng(const Frame &frame, const std::string &path);
