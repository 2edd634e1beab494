// Where the platform keeps its files: mefa.ini in the system folder names the
// lobby's executable, and the lobby's folder holds its ini, the card pictures and
// the Share folder. Windows only.
#pragma once

#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

// The system folder + "\mefa.ini"; empty when the system folder is unknown.
CString GetMefaIniPath();

// ExePath of section SYSTEM of mefa.ini (at most 259 characters), or empty.
CString GetLobbyExePath();
// As GetLobbyExePath, from the given ini file.
CString LobbyExePathFrom(LPCTSTR mefaIniPath);

// The drive and folder of an absolute executable path, with the trailing
// backslash. A path that is empty, relative or names no folder gives an empty
// text, so that nothing is ever looked up relative to the current folder.
CString LobbyFolderOf(LPCTSTR exePath);

// LobbyFolderOf(GetLobbyExePath()).
CString GetLobbyFolder();

// The lobby folder followed by relative (e.g. "Roomdeck.ini"), or empty when
// there is no lobby folder.
CString GetLobbyFilePath(LPCTSTR relative);

// "<lobby folder>Share\advert\domain.dat", or empty when there is no lobby folder.
CString GetAdvertDomainFilePath();
