#include "client/LaunchParams.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "net/TextUtil.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Leading decimal number of text within [lo, hi]; 0 when there is none or when
// it lies outside (digits are read with a cap, so nothing overflows).
int64_t ReadNumber(const char* text, int64_t lo, int64_t hi) {
  if (!text) return 0;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (*p < '0' || *p > '9') return 0;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > (int64_t(1) << 40)) return 0;  // far beyond every field
  }
  if (negative) value = -value;
  return (value < lo || value > hi) ? 0 : value;
}

int32_t ReadInt(const char* text) { return static_cast<int32_t>(ReadNumber(text, INT32_MIN, INT32_MAX)); }

}  // namespace

void ResetLaunchParams(LaunchParams* params) {
  memset(params, 0, sizeof *params);
  params->TableNo = -1;
  params->ChairNo = -1;
}

LaunchParseResult ParseLaunchLine(LPCTSTR commandLine, LaunchParams* params) {
  ResetLaunchParams(params);
  const char* line = commandLine ? commandLine : "";
  size_t len = strlen(line);
  size_t begin = 0, end = len;
  if (len > 0 && line[0] == '"') {
    begin = 1;
    // Only a closing quote is dropped: a line that lacks one keeps its last field.
    if (end > begin && line[end - 1] == '"') --end;
  }
  std::vector<char> text(line + begin, line + end);
  text.push_back('\0');

  char* parts[kMaxLaunchParts];
  char* rest = nullptr;
  int count = SplitString(text.data(), parts, kMaxLaunchParts, &rest);
  if (count < kMinLaunchParts) return LAUNCH_NOT_FROM_LOBBY;
  auto part = [&](int i) -> const char* { return i < count ? parts[i] : ""; };

  params->GameId = ReadInt(part(0));
  CopyGbkText(params->ServerAddress, sizeof params->ServerAddress, part(1), sizeof params->ServerAddress - 1);
  params->RoomId = ReadInt(part(2));
  // A handle may be written as an unsigned or as a signed 32-bit value.
  params->LobbyWindow = static_cast<uint32_t>(ReadNumber(part(3), INT32_MIN, UINT32_MAX));
  params->LobbyValue = ReadInt(part(4));
  params->UserId = ReadInt(part(5));
  params->TableNo = ReadInt(part(6));
  params->ChairNo = ReadInt(part(7));
  params->LookOn = ReadInt(part(8));
  params->Relaunched = ReadInt(part(9));
  CopyGbkText(params->WindowTitle, sizeof params->WindowTitle, part(10), sizeof params->WindowTitle - 1);
  params->ServerPort = ReadInt(part(11));
  if (params->ServerPort <= 0 || params->ServerPort > 65535) params->ServerPort = kDefaultServerPort;
  return LAUNCH_OK;
}

CString FormatRelaunchLine(const LaunchParams& params) {
  // The texts are read only up to their fields' ends, terminated or not.
  CString address = FieldText(params.ServerAddress, sizeof params.ServerAddress);
  CString title = FieldText(params.WindowTitle, sizeof params.WindowTitle);
  CString line;
  line.Format("\"%d|%s|%d|%u|%d|%d|%d|%d|%d|%d|%s|%d\"", params.GameId, (LPCTSTR)address, params.RoomId,
              static_cast<unsigned>(params.LobbyWindow), params.LobbyValue, params.UserId, params.TableNo,
              params.ChairNo, 0, 1, (LPCTSTR)title, params.ServerPort);
  return line;
}
