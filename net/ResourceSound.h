// WAV sounds carried in the application's resources (type "SOUND", numeric ids).
// Windows only.
#pragma once

#include "platform/afx/WinTypes.h"

// The memory image of sound id in the module that supplies the application's
// resources, with its size; null when there is none.
const void* FindSoundResource(WORD id, DWORD* size);

// The memory image of a WAV resource (an id or a name) of the type "WAVE" or, failing
// that, "SOUND" in module, with its size; null when there is none. Resource memory
// lives as long as the module, so it may be played asynchronously.
const void* FindModuleSound(HMODULE module, LPCSTR name, DWORD* size);

// Plays sound id from memory with sndPlaySound and flags plus SND_NODEFAULT and
// SND_MEMORY (the caller adds SND_ASYNC, SND_LOOP, SND_NOSTOP as it needs). An id
// without a sound passes no sound at all: nothing plays and a playing sound
// stops. Returns sndPlaySound's result (0 for a missing sound).
BOOL PlaySoundResource(WORD id, UINT flags);

// Plays sound id asynchronously without cutting off a sound that is already
// playing (the new one is then not played). Returns at once.
void PlayResourceSound(WORD id);
