/*
 * Records handles while a trace runs and later asks the system which of them still exist. Start
 * empties the list and Stop only ends the recording, so the counts can be read after Stop. The
 * list and the flag are shared by the whole process without a lock.
 */
#include "ui/HandleTrace.h"

#include <vector>

#include <afxwin.h>

namespace {

struct NotedHandle {
  HANDLE handle;
  // Icons and cursors are not GDI objects, so GetObjectType cannot test them and CountLive needs
  // this flag.
  BOOL icon;
};

BOOL g_running = FALSE;
std::vector<NotedHandle>& Noted() {
  static std::vector<NotedHandle> noted;
  return noted;
}

void Note(HANDLE handle, BOOL icon) {
  if (!g_running || handle == NULL) return;
  // Repeated handles are not merged; one noted twice counts twice.
  NotedHandle entry = {handle, icon};
  Noted().push_back(entry);
}

BOOL IconExists(HICON icon) {
  ICONINFO info;
  if (!::GetIconInfo(icon, &info)) return FALSE;
  // The answer's bitmaps are copies that belong to the caller.
  if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
  if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
  return TRUE;
}

}  // namespace

void CUiHandleTrace::Start() {
  Noted().clear();
  g_running = TRUE;
}

void CUiHandleTrace::Stop() { g_running = FALSE; }

BOOL CUiHandleTrace::IsRunning() { return g_running; }

void CUiHandleTrace::NoteGdi(HGDIOBJ handle) { Note(handle, FALSE); }

void CUiHandleTrace::NoteGdi(const CGdiObject& object) { Note(object.m_hObject, FALSE); }

void CUiHandleTrace::NoteDC(const CDC& dc) { Note(dc.m_hDC, FALSE); }

void CUiHandleTrace::NoteIcon(HICON icon) { Note(icon, TRUE); }

int CUiHandleTrace::CountNoted() { return (int)Noted().size(); }

int CUiHandleTrace::CountLive() {
  int live = 0;
  for (const NotedHandle& entry : Noted()) {
    BOOL exists = entry.icon ? IconExists((HICON)entry.handle) : ::GetObjectType(entry.handle) != 0;
    if (exists) ++live;
  }
  return live;
}
