// IPlayerListChat: what the player list writes into the chat pane. The chat pane
// implements it; while the main frame has only the fallback chat pane there is no
// chat, and the player list writes nothing.
#pragma once

#include <cstdint>

#include "client/GameMessages.h"

class IPlayerListChat {
public:
  virtual ~IPlayerListChat() {}
  // Replaces the text of the chat input (the text is the caller's; the pane copies
  // it).
  virtual void SetChatInput(const char* text) = 0;
  // "<caller> 呼叫 <called>": both chairs 0..3, else the pane writes nothing.
  virtual void ShowCallPlayer(int32_t callerChair, int32_t calledChair) = 0;
  // "<player> 允许/禁止 <watcher> 看牌", from PlayerId, WatcherId and Allowed of the
  // record (the same line as for the server's look answer).
  virtual void ShowLookPermission(const LookAnswerMsg& record) = 0;
  // "请求<watched player>给我看牌", after I asked the player I watch.
  virtual void ShowLookRequest() = 0;
};
