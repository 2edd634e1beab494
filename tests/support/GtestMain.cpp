// The main of every test program: gtest's own steps, and under Windows one more
// before the process ends: it waits until every thread of the process has got
// through its start-up.
//
// Wine cannot end a process while one of its threads is still starting: that
// thread takes the end-of-process signal before it can handle signals and the
// whole process dies by a SIGSEGV, after every test passed. gtest starts such a
// thread itself: the first SCOPED_TRACE or failure in a thread starts a thread
// that watches for that thread's end. On a loaded machine that watcher may not
// have run yet when a short test program returns.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>

#include <atomic>

namespace {

// Threads that have got through their start-up (the loader announced them) and
// have not begun to end.
std::atomic<long> g_startedThreads{0};

void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_THREAD_ATTACH) ++g_startedThreads;
  else if (reason == DLL_THREAD_DETACH) --g_startedThreads;
}

// The threads of this process besides the calling one; -1 when they cannot be listed.
long OtherThreads() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry;
  entry.dwSize = sizeof entry;
  const DWORD process = GetCurrentProcessId(), self = GetCurrentThreadId();
  long count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == process && entry.th32ThreadID != self) ++count;
  CloseHandle(snapshot);
  return count;
}

// Bounded: a thread that never starts (made suspended and left so) costs this
// much, and the program still ends.
void AwaitThreadStartUps() {
  const DWORD start = GetTickCount();
  for (;;) {
    long others = OtherThreads();
    if (others < 0 || others <= g_startedThreads.load() || GetTickCount() - start > 30000) return;
    Sleep(1);
  }
}

}  // namespace

// Run by the loader for every thread that starts or ends (the program's TLS callbacks).
extern "C" {
__attribute__((section(".CRT$XLY"), used)) PIMAGE_TLS_CALLBACK dorq_thread_events = OnThreadEvent;
}
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
#ifdef _WIN32
  AwaitThreadStartUps();
#endif
  return result;
}
