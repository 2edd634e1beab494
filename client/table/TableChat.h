// ITableChat: what the card table writes into the chat history. The chat pane
// implements it; while the main frame has only the fallback chat pane, the table has
// no sink and writes nothing.
#pragma once

#include "client/GameMessages.h"

class ITableChat {
public:
  virtual ~ITableChat() {}
  // Appends one text in chat markup (the round header, the game-over lines); the
  // pane copies it before returning.
  virtual void AppendChat(const char* markup) = 0;
  // Says in the history that a player pressed Start, from his ready record.
  virtual void ShowPlayerStarted(const EnterGameRequest& request) = 0;
};
