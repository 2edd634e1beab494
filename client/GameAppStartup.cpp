// The application's start-up from the lobby's command line, its version check, its
// exit and the relaunch of a new copy.
#include <afxext.h>

#include "client/GameApp.h"
#include "client/GameDoc.h"
#include "client/GameView.h"
#include "client/VersionCheck.h"
#include "net/SocketHelpers.h"
#include "net/TextUtil.h"
#include "res/resource.h"
#include "ui/ChatRichEdit.h"

#include <afxsock.h>

namespace {

const char kConnectingText[] = "正在连接游戏服务器......";
const char kProxyFailedFormat[] = "无法连接代理服务器【%s】,请检查设置是否正确";
// The text is the program's own, as it has always read.
const char kCommThreadFailedText[] = "Failed to create commuication thread";

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

BOOL CGameApp::InitInstance() {
  RegisterSocketWindowClass();
  if (!ParseLaunchParams()) return FALSE;
  if (!AfxSocketInit()) {
    AfxMessageBox(LoadText(IDS_SOCKETS_INIT_FAILED), MB_OK);
    return FALSE;
  }
  // The web panes are controls in containers; the chat is a rich edit.
  AfxEnableControlContainer();
  InitRichEdit2();
  Enable3dControls();

  if (!StartCommThread()) {
    AfxMessageBox(kCommThreadFailedText, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  InitPaths();
  ReadSettings();

  // From here on a failure is shown in the notice and told to the lobby.
  CString failure;
  if (!LoadKeys(&failure)) {
    ShowNotice(failure, TRUE);
  } else {
    ShowNotice(kConnectingText, TRUE);
    Connection.LoadProxySettings();
    int proxyFailed = 0;
    CString address = FieldText(Launch.ServerAddress, sizeof Launch.ServerAddress);
    if (!Connection.ConnectServer(address, Launch.ServerPort, &proxyFailed)) {
      if (proxyFailed)
        failure.Format(kProxyFailedFormat, (LPCTSTR)FieldText(Connection.Host, sizeof Connection.Host));
      else
        failure = LoadText(IDS_CONNECT_FAILED);
    } else {
      CheckVersion(&failure);
    }
    if (!failure.IsEmpty()) SetNoticeText(failure);
  }
  if (!failure.IsEmpty()) {
    ::Sleep(kStartupFailurePauseMs);
    NotifyLobbyExit(NULL);
    return FALSE;
  }
  ShowNotice(NULL, FALSE);

  if (m_pFrameClass == nullptr) return FALSE;
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CGameDoc), m_pFrameClass,
                                        RUNTIME_CLASS(CGameView)));
  // The launch line is no document: the client always starts with a new, empty one.
  CCommandLineInfo cmdInfo;
  cmdInfo.m_nShellCommand = CCommandLineInfo::FileNew;
  if (!ProcessShellCommand(cmdInfo) || m_pMainWnd == nullptr || m_pMainWnd->GetSafeHwnd() == NULL) return FALSE;

  CWnd* frame = m_pMainWnd;
  RegisterGameWindow(frame->GetSafeHwnd());
  // Created topmost so that it comes up above the lobby; from now on an ordinary window.
  frame->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  frame->SetForegroundWindow();
  frame->SetWindowText(FieldText(Launch.WindowTitle, sizeof Launch.WindowTitle));
  return TRUE;
}

BOOL CGameApp::CheckVersion(CString* text) {
  CWaitCursor wait;
  CString error;
  VersionReply reply;
  BOOL got = Connection.CheckVersion(error, &reply);
  VersionVerdict verdict = JudgeVersion(got ? &reply : nullptr, kClientVersion);
  if (verdict.ProgramTooOld) ProgramTooOld = 1;
  if (verdict.UpdateVersion > 0) UpdateVersion = verdict.UpdateVersion;
  if (text != nullptr) {
    text->Empty();
    if (!verdict.Accepted) *text = LoadText(verdict.TextId);
  }
  return verdict.Accepted;
}

int CGameApp::ExitInstance() {
  try {
    Connection.Disconnect();
    RemoveAllNoticeDownloads();
    if (!GameIniPath.IsEmpty()) WriteSettings();
    StopCommThread();
    UnregisterSocketWindowClass();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
    AfxDiscardCaughtException();
  }
  int code = CWinApp::ExitInstance();
  // The new copy starts only once this one has let go of its connection and windows.
  if (RelaunchPending) {
    RelaunchPending = 0;
    Relaunch();
  }
  return code;
}

BOOL CGameApp::Relaunch() {
  Launch.Relaunched = 1;
  Launch.LookOn = 0;
  char path[MAX_PATH + 1] = {0};
  DWORD n = ::GetModuleFileNameA(NULL, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return FALSE;
  return StartProcess(path, FormatRelaunchLine(Launch), SW_MAXIMIZE);
}

BOOL CGameApp::StartProcess(LPCTSTR exePath, const CString& commandLine, int show) {
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = (WORD)show;
  PROCESS_INFORMATION pi = {};
  // The line alone is the whole command line, as the lobby starts the client.
  CString line = commandLine;
  BOOL started = ::CreateProcessA(exePath, line.GetBuffer(line.GetLength() + 1), NULL, NULL, FALSE, 0, NULL, NULL,
                                  &si, &pi);
  line.ReleaseBuffer();
  if (started) {
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
  }
  return started;
}
