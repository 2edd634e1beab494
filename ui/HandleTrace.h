// A test seam for the controls' handles. Wine answers GetGuiResources with 0, so
// a leak cannot be counted from outside: while a trace runs, the controls of this
// library note every GDI object, icon and cursor they create, and a test checks
// afterwards that each noted handle is gone. Outside a trace noting costs one test
// of a flag. Windows only; one thread (the user-interface thread) at a time.
#pragma once

#include "platform/afx/WinTypes.h"

class CDC;
class CGdiObject;

class CUiHandleTrace {
public:
  // Starts a new trace (forgetting an earlier one) or stops noting.
  static void Start();
  static void Stop();
  static BOOL IsRunning();

  static void NoteGdi(HGDIOBJ handle);
  static void NoteGdi(const CGdiObject& object);
  static void NoteDC(const CDC& dc);
  // Icons and cursors.
  static void NoteIcon(HICON icon);

  // How many handles were noted, and how many of them still exist.
  static int CountNoted();
  static int CountLive();
};
