#pragma once

#include <string>

// Shows `text` on the console at once, all of it in one piece; never empty.
// Each system's folder has its own; consolePrint formats the text for it.
void writeConsole(const std::string &text);
