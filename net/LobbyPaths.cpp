#include "net/LobbyPaths.h"

#include "net/IniFileLock.h"
#include "net/NetUtil.h"

namespace {

const char kSystemSection[] = "SYSTEM";

bool IsAbsolute(const char* path) {
  unsigned char c = static_cast<unsigned char>(path[0]);
  bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  // The tests run left to right and stop at the first mismatch, so a short text is not read past
  // its NUL. "C:lobby.exe" fails here, being relative to the drive's current folder.
  if (letter && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
  return path[0] == '\\' && path[1] == '\\';  // a share
}

}  // namespace

CString GetMefaIniPath() {
  char folder[MAX_PATH];
  UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  // When the buffer is too small the call returns the size needed, and folder holds no usable
  // path.
  if (n == 0 || n >= MAX_PATH) return CString();
  CString path(folder);
  if (path.Right(1) != "\\") path += '\\';
  path += "mefa.ini";
  return path;
}

CString LobbyExePathFrom(LPCTSTR mefaIniPath) {
  if (!mefaIniPath || !*mefaIniPath) return CString();
  char path[MAX_PATH] = "";
  CIniFileLock lock(mefaIniPath);
  GetPrivateProfileStringA(kSystemSection, "ExePath", "", path, MAX_PATH, mefaIniPath);
  return CString(path);
}

CString GetLobbyExePath() { return LobbyExePathFrom(GetMefaIniPath()); }

CString LobbyFolderOf(LPCTSTR exePath) {
  if (!exePath || !IsAbsolute(exePath)) return CString();
  char folder[MAX_PATH];
  if (!GetPathPart(exePath, PATH_DRIVE | PATH_DIR, folder)) return CString();
  CString result(folder);
  // "C:" alone, or a share name without a folder, is no folder to build on.
  if (result.GetLength() < 3 || (result.Right(1) != "\\" && result.Right(1) != "/")) return CString();
  return result;
}

CString GetLobbyFolder() { return LobbyFolderOf(GetLobbyExePath()); }

CString GetLobbyFilePath(LPCTSTR relative) {
  CString folder = GetLobbyFolder();
  if (folder.IsEmpty()) return folder;
  return folder + (relative ? relative : "");
}

CString GetAdvertDomainFilePath() { return GetLobbyFilePath("Share\\advert\\domain.dat"); }
