#pragma once

#include <gtest/gtest.h>

#include "fake_gl.h"
#include "fake_platform.h"

// A run that has just begun, with a recording graphics library.
class FrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWorld();
    resetGraphics();
  }
};
