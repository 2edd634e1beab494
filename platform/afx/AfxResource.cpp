/*
 * Keeps the process-wide resource handle and string lookup hook in atomics, so any thread can read
 * them without a lock.
 */
#include "AfxResource.h"

#include <atomic>

namespace {
// Set once at start-up, read from any thread.
std::atomic<HINSTANCE> g_hResource{nullptr};
std::atomic<bool> g_resourceSet{false};
std::atomic<AfxStringLookupProc> g_stringLookup{nullptr};
}  // namespace

HINSTANCE AfxGetResourceHandle()
{
    if (g_resourceSet.load())
        return g_hResource.load();
#ifdef _WIN32
    return ::GetModuleHandleA(NULL);
#else
    return nullptr;
#endif
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    // Stored before the flag, so a reader that sees the flag set also sees this handle.
    g_hResource.store(hInstResource);
    g_resourceSet.store(true);
}

AfxStringLookupProc AfxSetStringLookup(AfxStringLookupProc pfnLookup)
{
    return g_stringLookup.exchange(pfnLookup);
}

AfxStringLookupProc AfxGetStringLookup()
{
    return g_stringLookup.load();
}
