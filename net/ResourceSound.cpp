/*
 * Finds sounds in a module's resources and plays them straight from the mapped resource memory,
 * without copying them.
 */
#include "net/ResourceSound.h"

#include <mmsystem.h>

#include "platform/afx/AfxResource.h"

namespace {

const void* FindTyped(HMODULE module, LPCSTR name, LPCSTR type, DWORD* size) {
  // Zeroed first, so a caller sees size 0 whenever null is returned.
  if (size) *size = 0;
  HRSRC found = FindResourceA(module, name, type);
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  const void* image = loaded ? LockResource(loaded) : nullptr;
  if (image && size) *size = SizeofResource(module, found);
  return image;
}

}  // namespace

const void* FindSoundResource(WORD id, DWORD* size) {
  return FindTyped(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), "SOUND", size);
}

const void* FindModuleSound(HMODULE module, LPCSTR name, DWORD* size) {
  // The first lookup leaves the size at 0 on a miss, and the second one sets it anew.
  const void* image = FindTyped(module, name, "WAVE", size);
  return image ? image : FindTyped(module, name, "SOUND", size);
}

BOOL PlaySoundResource(WORD id, UINT flags) {
  const void* image = FindSoundResource(id, nullptr);
  // Resource memory stays mapped for the module's life, so an asynchronous play
  // may keep reading it after this returns.
  if (!image) {
    // A null sound makes sndPlaySound stop what is playing.
    sndPlaySoundA(nullptr, flags | SND_NODEFAULT | SND_MEMORY);
    return FALSE;
  }
  return sndPlaySoundA(static_cast<LPCSTR>(image), flags | SND_NODEFAULT | SND_MEMORY);
}

// SND_NOSTOP protects a playing sound only if id exists; a missing id takes the stopping path
// above.
void PlayResourceSound(WORD id) { PlaySoundResource(id, SND_ASYNC | SND_NOSTOP); }
