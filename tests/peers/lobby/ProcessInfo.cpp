/*
 * Finds the process behind a window and reads the command line of a running process out of its
 * memory. The reading follows a chain of addresses in the other process: its environment block,
 * the parameters that block points to, the text descriptor in them, and last the characters. A
 * step that fails leaves a reason in the error text and ends the chain.
 */
#include "tests/peers/lobby/ProcessInfo.h"

#include <winternl.h>

#include <cstddef>
#include <vector>

DWORD WindowProcessId(HWND window)
{
    DWORD pid = 0;
    // A null or dead window gives 0, which callers take to mean no process.
    if (window != nullptr && IsWindow(window))
        GetWindowThreadProcessId(window, &pid);
    return pid;
}

namespace {

typedef NTSTATUS(NTAPI* QueryInformationProcessFn)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

// The address belongs to the other process and must not be dereferenced here. A partial read
// counts as a failure.
template <class T>
bool ReadRemote(HANDLE process, const void* address, T* out)
{
    SIZE_T got = 0;
    return ReadProcessMemory(process, address, out, sizeof *out, &got) && got == sizeof *out;
}

}  // namespace

bool ReadProcessCommandLine(DWORD pid, std::wstring* line, std::string* error)
{
    line->clear();
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    QueryInformationProcessFn query = ntdll == nullptr ? nullptr
        : (QueryInformationProcessFn)(void*)GetProcAddress(ntdll, "NtQueryInformationProcess");
    // The function is looked up at run time, so the program needs no import library for it.
    if (query == nullptr)
    {
        *error = "no NtQueryInformationProcess";
        return false;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (process == nullptr)
    {
        *error = "cannot open the process";
        return false;
    }
    bool ok = false;
    PROCESS_BASIC_INFORMATION basic = {};
    ULONG got = 0;
    // Both programs are built for one width, so the layouts of the process's
    // environment block and parameters are this program's own.
    PRTL_USER_PROCESS_PARAMETERS params = nullptr;
    UNICODE_STRING text = {};
    if (query(process, ProcessBasicInformation, &basic, sizeof basic, &got) < 0 || basic.PebBaseAddress == nullptr)
        *error = "no process information";
    else if (!ReadRemote(process, (const char*)basic.PebBaseAddress + offsetof(PEB, ProcessParameters), &params) ||
             params == nullptr)
        *error = "no process parameters";
    else if (!ReadRemote(process, (const char*)params + offsetof(RTL_USER_PROCESS_PARAMETERS, CommandLine), &text))
        *error = "no command line";
    else if (text.Length > 0)
    {
        // Length counts bytes without a terminator: a line of 5 characters has Length 10 and needs
        // 5 elements.
        std::vector<wchar_t> buffer(text.Length / sizeof(wchar_t));
        SIZE_T n = 0;
        if (ReadProcessMemory(process, text.Buffer, buffer.data(), buffer.size() * sizeof(wchar_t), &n) &&
            n == buffer.size() * sizeof(wchar_t))
        {
            line->assign(buffer.begin(), buffer.end());
            ok = true;
        }
        else
            *error = "the command line cannot be read";
    }
    else
        ok = true;   // an empty line
    CloseHandle(process);
    return ok;
}
