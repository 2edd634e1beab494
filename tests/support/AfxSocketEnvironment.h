// The test environment of programs that run the layer's sockets: sockets started
// and the socket window class registered once for the whole program.
#pragma once

#include <afxsock.h>

#include <gtest/gtest.h>

#include "net/SocketHelpers.h"

class AfxSocketEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_TRUE(AfxSocketInit());
    ASSERT_TRUE(RegisterSocketWindowClass());
  }
  void TearDown() override { UnregisterSocketWindowClass(); }
};
