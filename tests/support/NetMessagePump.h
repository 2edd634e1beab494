// Pumping a test thread's queue for the WM_NET_MESSAGE records that a connection
// posts to it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "net/MsgConnection.h"
#include "net/NetMessage.h"
#include "net/NetMessageRelay.h"

// Pumps this thread's queue for up to ms, dispatching other messages. Each
// WM_NET_MESSAGE is handed to take(msg, header, message) and its records are freed
// afterwards; every one must carry a pair that its connection listed (a test
// failure otherwise, and the values are not read). Stops early once count have
// come, when count > 0; returns how many came.
template <class Take>
size_t PumpNetMessages(DWORD ms, size_t count, Take take) {
  size_t taken = 0;
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_NET_MESSAGE) {
        DispatchMessageA(&msg);
        continue;
      }
      if (!TakeNetMessageRecords(msg.wParam, msg.lParam)) {
        ADD_FAILURE() << "a WM_NET_MESSAGE whose records no connection listed";
        continue;
      }
      DeliveryHeader* h = reinterpret_cast<DeliveryHeader*>(msg.wParam);
      NetMessage* m = reinterpret_cast<NetMessage*>(msg.lParam);
      take(msg, *h, *m);
      ++taken;
      DeleteNetMessageRecords(h, m);
    }
    if (count && taken >= count) break;
    DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) break;
    MsgWaitForMultipleObjects(0, NULL, FALSE, ms - elapsed, QS_ALLINPUT);
  }
  return taken;
}
