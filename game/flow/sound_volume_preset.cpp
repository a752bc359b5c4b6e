/*
 * Asks for the sound manager's instance, which creates one if none is live.
 */
#include "game/flow/sound_volume_preset.h"

#include "game/flow/sound_manager.h"

void VolumePreset::init() { SoundManager::Instance(); }
