/*
 * Builds each chat line as a finished CString and leaves the appending to the caller. Names of
 * rooms, tables and users pass through Safe before they enter the markup, while the user's own
 * text and the face number go in directly. A new line that shows a name must use Safe too.
 */
#include "client/panes/ChatLines.h"

#include <cstring>

#include "net/TextUtil.h"

namespace {

CString Safe(const char* text) { return MarkupSafeName(text); }

}  // namespace

CString MarkupSafeName(const char* text) {
  CString out;
  if (text == nullptr) return out;
  for (const char* p = text; *p != '\0'; ++p) {
    // Only the opening bracket is replaced; every other byte, the closing bracket included, is
    // copied as it is.
    if (*p == '<')
      out += "＜";
    else
      out += *p;
  }
  return out;
}

CString MakeWelcomeLine(const char* roomName, const char* tableName) {
  CString line;
  // Format takes variable arguments, so each CString is cast to a plain pointer. The temporaries
  // from Safe live until the end of the statement, which keeps these pointers valid during the
  // call.
  line.Format(" 欢迎来到<s=180,c=%u,e=b>%s %s\r\n", kChatWelcomeColour, (LPCTSTR)Safe(roomName),
              (LPCTSTR)Safe(tableName));
  return line;
}

CString MakeLookOnJoinedLine(const char* name) {
  CString line;
  line.Format(" <c=%u>%s进入旁观 \n", kChatEventColour, (LPCTSTR)Safe(name));
  return line;
}

CString MakeLookOnLeftLine(const char* name) {
  CString line;
  line.Format(" <c=%u>%s退出旁观 \n", kChatEventColour, (LPCTSTR)Safe(name));
  return line;
}

CString MakeLookPermissionLine(const char* playerName, int allow, const char* watcherName) {
  CString line;
  line.Format(" <c=%u>%s%s%s看牌 \n", kChatEventColour, (LPCTSTR)Safe(playerName), allow != 0 ? "允许" : "禁止",
              (LPCTSTR)Safe(watcherName));
  return line;
}

CString MakeCallPlayerLine(const char* callerName, const char* calledName) {
  CString line;
  line.Format(" %s呼叫 <c=%u>%s\n", (LPCTSTR)Safe(callerName), kChatCalledColour, (LPCTSTR)Safe(calledName));
  return line;
}

CString MakeLookRequestLine(const char* playerName) {
  CString line;
  line.Format(" <c=%u>请求%s给我看牌\n", kChatEventColour, (LPCTSTR)Safe(playerName));
  return line;
}

CString MakePlayerStartedLine(const char* name) {
  CString line;
  line.Format("<c=%u> %s 已经开始\n", kChatStartedColour, (LPCTSTR)Safe(name));
  return line;
}

CString MakeOwnLineEcho(const char* text) {
  CString line;
  // The text is an argument and not the format, so a percent sign the user types is printed as
  // typed.
  line.Format(" 我说: <c=%u>%s\n", kChatOwnLineColour, text != nullptr ? text : "");
  return line;
}

CString MakeFaceText(int face) {
  CString text;
  text.Format("<><z=%d>", face);
  return text;
}

CString MakeFaceEcho(int face) {
  CString line;
  line.Format(" 我说：%s\n", (LPCTSTR)MakeFaceText(face));
  return line;
}

CString CutChatInput(const char* text) {
  if (text == nullptr) return CString();
  // With 61 single-byte characters followed by a double-byte one, the text has 63 bytes and the
  // cut falls at 61, not at 62.
  return CString(text, (int)GbkCutLength(text, kChatInputLimit));
}
