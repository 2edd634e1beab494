// What a game built on the game-frame library hands the library: its server
// connection, its handler of server messages, its skin manager and the views that
// show notices and watchers. The application returns them (CGameFrameApp's
// GetConnection, GetMessageHandler, GetSkin) and the frame window its views; any
// of them may be missing, and the library then skips the step that needs it.
#pragma once

#include <afxwin.h>

#include "net/LobbyRecords.h"
#include "net/MsgConnection.h"
#include "platform/afx/CMap.h"

// The game's server connection: a message connection with the requests that the
// frame makes on the game's behalf.
class CGameFrameConnection : public CMsgConnection {
public:
  CGameFrameConnection(const BYTE* key, int keyBits, int cipherFlags, int compressFlags, BOOL alwaysCrc, int maxFrame)
      : CMsgConnection(key, keyBits, cipherFlags, compressFlags, alwaysCrc, maxFrame) {}
  // A lost connection: stops it (Close by default).
  virtual void Disconnect() { Close(); }
  // Nonzero while a game runs at the table.
  virtual int QueryGameRunning() = 0;
  // Enters the table after the lobby's table data; nonzero when entered, else a
  // text for the user in message.
  virtual int EnterTable(CString& message) = 0;
  virtual void LeaveTable(int userId, int chair) = 0;
  // Asks the server whether the user may leave; nonzero when it refuses, with the
  // reason in message.
  virtual int RequestLeave(CString& message, int userId, int chair) = 0;
  // The frame's periodic timer (timer 5).
  virtual void OnPeriodicTimer() {}
};

// The game's handler of server messages: each message of the current connection
// that is no connection notice, with its id (the header's second field). The data
// stays the caller's and is freed when the call returns.
class IGameMessageHandler {
public:
  virtual ~IGameMessageHandler() {}
  virtual void OnServerMessage(int id, const NetMessage& message) = 0;
};

// The game's skin manager. The frame reads the current skin's ini path and the
// menu's skins (menu index 0..63 to a skin's ini path), lets the manager show its
// menu, and has it load the chosen skin.
class CGameSkin {
public:
  virtual ~CGameSkin() {}
  // Applies the skin described by the ini file at iniPath to the game's windows.
  virtual BOOL Load(LPCTSTR iniPath) = 0;
  // Shows the skin menu at x, y (screen); the chosen command id, 0 or less for none.
  virtual int TrackMenu(int x, int y, int flags) = 0;
  virtual CString GetCurrentPath() { return m_strCurrentPath; }

  CString m_strCurrentPath;
  CMap<int, int, CString, LPCTSTR> m_mapSkins;
};

// The view that shows notice texts and announces joining watchers.
class IGameChatView {
public:
  virtual ~IGameChatView() {}
  virtual void AppendNotice(LPCTSTR text) = 0;
  virtual void OnWatcherJoined(const PlayerInfo& watcher) = 0;
};

// The view that lists players and watchers.
class IGamePlayerView {
public:
  virtual ~IGamePlayerView() {}
  virtual void AddWatcher(const PlayerInfo& watcher) = 0;
};
