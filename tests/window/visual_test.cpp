// The window draws each frame out of sight and shows it whole, without
// flicker: its visual is double-buffered, as the server tells any client.

#include <gtest/gtest.h>

#include "harness.h"
#include "window_properties.h"

namespace {

TEST(Visual, IsDoubleBuffered) {
  GameSession session;
  EXPECT_EQ(doubleBufferedGl(session.client().display(), session.window().id), true);
}

}  // namespace
