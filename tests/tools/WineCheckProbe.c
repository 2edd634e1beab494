/* winecheck_probe: a small Windows program that misbehaves on request, so that the
 * test of tools/winecheck.sh can tell that the wrapper sees each kind of fault.
 *   winecheck_probe clean           a window made and destroyed; ends with 0
 *   winecheck_probe wndproc         its window procedure writes through a null
 *                                   pointer while the window is destroyed (the system
 *                                   swallows that exception)
 *   winecheck_probe double-free     frees one heap block twice
 *   winecheck_probe crash           an access violation outside any window procedure
 *   winecheck_probe status N        ends with status N, logging nothing
 *   winecheck_probe child MODE...   starts itself with MODE... and ends with 0 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static volatile int *g_nowhere;

static LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY && GetWindowLongPtrA(hwnd, GWLP_USERDATA) != 0) *g_nowhere = 1;
  return DefWindowProcA(hwnd, msg, wp, lp);
}

static int WindowRound(int fault) {
  WNDCLASSA wc;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "WineCheckProbe";
  if (!RegisterClassA(&wc)) return 10;
  HWND hwnd = CreateWindowA("WineCheckProbe", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL,
                            wc.hInstance, NULL);
  if (hwnd == NULL) return 11;
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, fault);
  DestroyWindow(hwnd);
  printf("window round done\n");
  return 0;
}

static int Child(int argc, char **argv) {
  char line[1024];
  int i;
  snprintf(line, sizeof line, "\"%s\"", argv[0]);
  for (i = 2; i < argc; ++i) {
    strncat(line, " ", sizeof line - strlen(line) - 1);
    strncat(line, argv[i], sizeof line - strlen(line) - 1);
  }
  STARTUPINFOA si;
  PROCESS_INFORMATION pi;
  memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  if (!CreateProcessA(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return 12;
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  printf("child done\n");
  return 0;
}

int main(int argc, char **argv) {
  const char *mode = argc > 1 ? argv[1] : "clean";
  setvbuf(stdout, NULL, _IONBF, 0);
  if (strcmp(mode, "clean") == 0) return WindowRound(0);
  if (strcmp(mode, "wndproc") == 0) return WindowRound(1);
  if (strcmp(mode, "double-free") == 0) {
    HANDLE heap = GetProcessHeap();
    void *block = HeapAlloc(heap, 0, 64);
    HeapFree(heap, 0, block);
    HeapFree(heap, 0, block);
    return 0;
  }
  if (strcmp(mode, "crash") == 0) {
    *g_nowhere = 1;
    return 0;
  }
  if (strcmp(mode, "status") == 0) return argc > 2 ? atoi(argv[2]) : 0;
  if (strcmp(mode, "child") == 0) return Child(argc, argv);
  fprintf(stderr, "winecheck_probe: unknown mode %s\n", mode);
  return 2;
}
