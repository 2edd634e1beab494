// The rule that the silence settings put over the game's sounds (the WAV
// resources IDW_... of res/resource.h).
#pragma once

#include "client/GameSettings.h"
#include "platform/afx/WinTypes.h"

// TRUE when the settings keep this game sound quiet: everything under Silence,
// the pass knock also under SilenceForPass.
BOOL IsGameSoundSilenced(const GameSettings& settings, UINT soundId);
