/* Stands in for the web browser in the tests: appends its whole command line
   (everything after the program's own name) to the file that
   DORQ_BROWSER_LOG names, one line per start. */
#include <windows.h>

#include <string.h>

int main(void) {
  char file[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("DORQ_BROWSER_LOG", file, sizeof(file));
  if (n == 0 || n >= sizeof(file)) return 1;
  const char* line = GetCommandLineA();
  /* Skip the program's name, quoted or not. */
  if (*line == '"') {
    ++line;
    while (*line != 0 && *line != '"') ++line;
    if (*line == '"') ++line;
  } else {
    while (*line != 0 && *line != ' ') ++line;
  }
  while (*line == ' ') ++line;
  HANDLE h = CreateFileA(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(h, line, (DWORD)strlen(line), &written, NULL);
  WriteFile(h, "\r\n", 2, &written, NULL);
  CloseHandle(h);
  return 0;
}
