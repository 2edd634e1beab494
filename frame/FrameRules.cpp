/*
 * Computes sizes, positions, texts and record checks from the arguments alone. No state is kept
 * here between calls, so the functions can be called in any order. Results that need more than a
 * return value go out through pointers, and the callers own the variables behind them.
 */
#include "frame/FrameRules.h"

#include <cstring>

#include "frame/FrameTableData.h"
#include "net/ColorParse.h"
#include "net/NetUtil.h"
#include "net/TextUtil.h"

namespace {

const int kMaxPanelRows = 4;
const size_t kOpeningUrlBytes = 32;
const size_t kPathBuffer = 260;

// The system's icon numbers (IDI_ASTERISK, IDI_HAND, IDI_EXCLAMATION, IDI_QUESTION).
const int kIconAsterisk = 32516;
const int kIconHand = 32513;
const int kIconExclamation = 32515;
const int kIconQuestion = 32514;

}  // namespace

// A watcher gets the height by rows even in a fixed-height room. Three rows give 16 * 3 + 56 = 104
// in compact mode; six rows are cut to four and give 32 * 4 + 72 = 200 otherwise.
int FramePanelHeight(int displayMode, BOOL fixedForPlayers, BOOL lookOn, int rows) {
  const BOOL compact = displayMode == 1;
  if (fixedForPlayers && !lookOn) return compact ? 72 : 104;
  if (rows > kMaxPanelRows) rows = kMaxPanelRows;
  if (rows < 0) rows = 0;
  return compact ? 16 * rows + 56 : 32 * rows + 72;
}

BOOL CountdownTick(int32_t* seconds) {
  // Testing before subtracting keeps zero and negative counts from going lower. From 2, one call
  // leaves 1 and returns FALSE, and the next leaves 0 and returns TRUE.
  if (*seconds <= 1) {
    *seconds = 0;
    return TRUE;
  }
  --*seconds;
  return FALSE;
}

CString CountdownText(int32_t seconds) { return IntToString(seconds); }

int32_t CountdownWindowSeconds(int32_t current, int32_t given) { return given >= 1 ? given : current; }

CountdownLook GetCountdownLook(int type) {
  switch (type) {
    case 0: return {kIconAsterisk, TRUE};
    case 16: return {kIconHand, TRUE};
    case 48: return {kIconExclamation, TRUE};
    case 65: return {kIconAsterisk, FALSE};
    case 33: return {kIconQuestion, FALSE};
    default: return {0, FALSE};
  }
}

BOOL IsOwnPlayerLeft(const void* data, size_t size, int32_t tableNo, uint32_t lobbyToken, PlayerLeftData* out) {
  if (data == nullptr || size < sizeof(PlayerLeftData)) return FALSE;
  PlayerLeftData record;
  // Copied out because the payload need not be aligned for the record; bytes beyond the record are
  // ignored.
  memcpy(&record, data, sizeof(record));
  if (record.TableNo != tableNo || record.LobbyWindow != lobbyToken) return FALSE;
  // The chair goes to the server in the leave request and names the seat shown.
  if (record.Chair < 0 || record.Chair >= kFrameSeats) return FALSE;
  // Written only after all checks pass, so a refused record leaves the caller's variable alone.
  if (out != nullptr) *out = record;
  return TRUE;
}

int SkinCommandIndex(int command) {
  if (command == 20000) return -1;
  if (command >= 20001 && command < 20001 + 64) return command - 20001;
  return -2;
}

void SkinMenuPoint(const RECT& frame, int32_t menuBottom, int screenWidth, int* x, int* y) {
  *x = frame.right < screenWidth ? frame.right : screenWidth;
  *y = (int)((int64_t)frame.top + menuBottom);
}

CString MakeSkinWebUrl(LPCTSTR webRoot, LPCTSTR gameCode) {
  CString url;
  // No slash is put after webRoot, so it must end in its own: "root/" and "abc" give
  // "root/skin/abc/".
  url.Format("%sskin/%s/", webRoot != nullptr ? webRoot : "", gameCode != nullptr ? gameCode : "");
  return url;
}

CString MakeOpeningNotice(LPCTSTR url) {
  const char* text = url != nullptr ? url : "";
  CString head(text, (int)GbkCutLength(text, kOpeningUrlBytes));
  CString notice;
  notice.Format("正在打开%s...", (LPCTSTR)head);
  return notice;
}

// extraHeight must not be null, since both branches write it.
CString MakeDisconnectText(BOOL gameRunning, BOOL lookOn, LPCTSTR roomName, LPCTSTR tableName, int* extraHeight) {
  CString text;
  if (!gameRunning || lookOn) {
    text = "与服务器连接断开。";
    *extraHeight = 0;
  } else {
    text.Format("断线了！请尽快重入房间续玩。\r\n\r\n您的位置【%s_%s】。", roomName != nullptr ? roomName : "",
                tableName != nullptr ? tableName : "");
    *extraHeight = 16;
  }
  return text;
}

WaitBarSkinLook MakeWaitBarSkinLook(LPCTSTR iniPath, LPCTSTR background, LPCTSTR peak, LPCTSTR base) {
  WaitBarSkinLook look;
  look.Peak = ParseColor(peak, kWaitBarPeakDefault);
  look.Base = ParseColor(base, kWaitBarBaseDefault);
  char folder[kPathBuffer] = "";
  // The sum must stay below 260 to leave room for the terminator: 200 + 59 fits, 200 + 60 does
  // not. When a condition fails, the path stays empty and the colours still hold.
  if (background != nullptr && background[0] != 0 && iniPath != nullptr &&
      GetPathPart(iniPath, PATH_DRIVE | PATH_DIR, folder) && folder[0] != 0 &&
      strlen(folder) + strlen(background) < kPathBuffer)
    look.BackgroundPath.Format("%s%s", folder, background);
  return look;
}

POINT PlaceNoticeBox(const RECT& box, const RECT* game, const RECT& work) {
  // A null, empty or inverted game rectangle falls back to the work area.
  const RECT& over = game != nullptr && game->right > game->left && game->bottom > game->top ? *game : work;
  const int64_t width = (int64_t)box.right - box.left, height = (int64_t)box.bottom - box.top;
  // Sums are taken in 64 bits because two LONG edges could overflow. A box 200 wide over 0..800
  // lands at (0 + 800 - 200) / 2 = 300.
  int64_t x = ((int64_t)over.left + over.right - width) / 2;
  int64_t y = ((int64_t)over.top + over.bottom - height) / 2;
  // Inside the work area; a box larger than it keeps its top-left corner there.
  if (x + width > work.right) x = work.right - width;
  if (y + height > work.bottom) y = work.bottom - height;
  // The left and top limits come last so that they win for an oversized box: 1000 wide in 0..800
  // first gives -200, then 0.
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  POINT at = {(LONG)x, (LONG)y};
  return at;
}

BOOL RecordViewSize(int* width, int* height, int newWidth, int newHeight) {
  // The old size survives minimising, so restoring to the same size reports no change.
  if (newWidth == 0 || newHeight == 0) return FALSE;
  if (newWidth == *width && newHeight == *height) return FALSE;
  *width = newWidth;
  *height = newHeight;
  return TRUE;
}
