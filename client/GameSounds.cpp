/*
 * Decides whether a sound stays quiet; Silence is tested first and covers every id.
 */
#include "client/GameSounds.h"

#include "res/resource.h"

BOOL IsGameSoundSilenced(const GameSettings& settings, UINT soundId) {
  if (settings.Silence != 0) return TRUE;
  return soundId == IDW_PASS_KNOCK && settings.SilenceForPass != 0;
}
