/*
 * Turns a user's record into control ids paired with display texts, without touching a window.
 * BuildUserInfoFields gathers fixed-size record texts through FieldText, plain numbers through
 * Number and the two rates through their own functions. Both rates divide by the same number of
 * games and handle zero games before dividing.
 */
#include "client/panes/UserInfoFields.h"

#include "client/panes/PlayerDialogIds.h"
#include "net/TextUtil.h"
#include "net/WealthTitle.h"

namespace {

int64_t GamesOf(const PlayerInfo& record) {
  // Each count is widened before adding: three counts of 1,000,000,000 give 3,000,000,000, which
  // an int32_t can't hold.
  return (int64_t)record.Wins + (int64_t)record.Losses + (int64_t)record.Draws;
}

// The caller must rule out zero games. 1 of 3 gives "33.33%"; a count above the games gives more
// than 100%.
CString Percent(int32_t count, int64_t games) {
  CString text;
  text.Format("%.2f%%", (double)count / (double)games * 100.0);
  return text;
}

// The format must take exactly one int, as in "%d两".
CString Number(int32_t value, const char* format = "%d") {
  CString text;
  text.Format(format, (int)value);
  return text;
}

}  // namespace

CString DisconnectRateText(const PlayerInfo& record) {
  int64_t games = GamesOf(record);
  return games == 0 ? CString("0.00%") : Percent(record.Disconnects, games);
}

CString WinRateText(const PlayerInfo& record) {
  int64_t games = GamesOf(record);
  return games == 0 ? CString("100%") : Percent(record.Wins, games);
}

void BuildUserInfoFields(const PlayerInfo& r, UserInfoField fields[kUserInfoFieldCount]) {
  char title[kWealthTitleSize] = "";
  GetWealthTitle(r.Silver, title);
  // A new field needs a row here and a higher kUserInfoFieldCount, which also sizes the caller's
  // array.
  const UserInfoField all[kUserInfoFieldCount] = {
      {IDC_INFO_USER_NAME, FieldText(r.UserName, sizeof r.UserName)},
      {IDC_INFO_NICK_NAME, FieldText(r.NickName, sizeof r.NickName)},
      {IDC_INFO_WEALTH, FieldText(title, sizeof title)},
      {IDC_INFO_SILVER, Number(r.Silver, "%d两")},
      {IDC_INFO_LEVEL, FieldText(r.LevelText, sizeof r.LevelText)},
      {IDC_INFO_SCORE, Number(r.Score)},
      {IDC_INFO_EXPERIENCE, Number(r.Experience)},
      {IDC_INFO_DROP_RATE, DisconnectRateText(r)},
      {IDC_INFO_NET_SPEED, Number(r.NetSpeed)},
      {IDC_INFO_WINS, Number(r.Wins)},
      {IDC_INFO_LOSSES, Number(r.Losses)},
      {IDC_INFO_DRAWS, Number(r.Draws)},
      {IDC_INFO_WIN_RATE, WinRateText(r)},
      {IDC_INFO_FRIEND, CString(r.FriendMark != 0 ? "是" : "")},
      {IDC_INFO_UNWELCOME, CString(r.UnwelcomeMark != 0 ? "是" : "")},
      {IDC_INFO_WATCHING, FieldText(r.WatchedName, sizeof r.WatchedName)},
  };
  for (int i = 0; i < kUserInfoFieldCount; ++i) fields[i] = all[i];
}
