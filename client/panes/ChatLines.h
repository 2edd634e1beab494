// The lines of the chat history that the client writes itself, in the chat markup
// (ui/ChatMarkup.h): the welcome line, the table's event lines (watchers joining and
// leaving, permission to see cards, calls, requests to see cards, a player pressing
// Start) and the echoes of what the user sent. Portable: the texts are built here
// and only appended by the chat pane.
//
// Names that other users chose (display names, the room and table names) are put
// into the markup with every '<' replaced by the full-width '＜', so that nobody can
// start a tag, a link or a face picture in another user's history.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/afx/CString.h"

// Colours of the lines (decimal COLORREF values in the markup).
const uint32_t kChatWelcomeColour = 10715996;   // 0xA3835C
const uint32_t kChatEventColour = 2906200;      // 0x2C5858
const uint32_t kChatCalledColour = 32768;       // 0x008000
const uint32_t kChatStartedColour = 8421504;    // 0x808080
const uint32_t kChatOwnLineColour = 8421440;    // 0x808040

// The most bytes of the input that one line sends, cut at a character boundary.
const size_t kChatInputLimit = 62;

// The text with every '<' replaced by "＜" (no GBK trail byte is ever '<', so the
// scan is bytewise).
CString MarkupSafeName(const char* text);

// " 欢迎来到<s=180,c=...,e=b>ROOM TABLE\r\n".
CString MakeWelcomeLine(const char* roomName, const char* tableName);
// " <c=...>NAME进入旁观 \n" and " <c=...>NAME退出旁观 \n".
CString MakeLookOnJoinedLine(const char* name);
CString MakeLookOnLeftLine(const char* name);
// " <c=...>PLAYER允许WATCHER看牌 \n", or 禁止 when allow is 0.
CString MakeLookPermissionLine(const char* playerName, int allow, const char* watcherName);
// " CALLER呼叫 <c=...>CALLED\n".
CString MakeCallPlayerLine(const char* callerName, const char* calledName);
// " <c=...>请求NAME给我看牌\n".
CString MakeLookRequestLine(const char* playerName);
// "<c=...> NAME 已经开始\n".
CString MakePlayerStartedLine(const char* name);

// The echo of a line the user sent: " 我说: <c=...>TEXT\n". The text is the user's own
// and goes in as typed (a tag in it formats his own echo).
CString MakeOwnLineEcho(const char* text);
// What is sent for face n ("<><z=n>": the empty tag resets the format, the z tag
// shows the picture) and its echo " 我说：<><z=n>\n" (a full-width colon).
CString MakeFaceText(int face);
CString MakeFaceEcho(int face);

// The part of the input that one line sends: at most kChatInputLimit bytes, cut so
// that no double-byte character is halved.
CString CutChatInput(const char* text);
