#pragma once

#include <cmath>
#include <limits>

// The double nearest `guess`, within a few units in the last place, that
// satisfies `wanted`; NaN where none does. Lets a test name exact positions
// that the game's rounded arithmetic can really produce.
template <class Predicate>
double nearestWhere(double guess, Predicate wanted) {
  double below = guess;
  double above = guess;
  for (int ulps = 0; ulps < 16; ++ulps) {
    if (wanted(below)) return below;
    if (wanted(above)) return above;
    below = std::nextafter(below, -INFINITY);
    above = std::nextafter(above, INFINITY);
  }
  return std::numeric_limits<double>::quiet_NaN();
}
