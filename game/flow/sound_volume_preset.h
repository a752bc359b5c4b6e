#pragma once

// The hook where per-clip volume factors would be preset. This game sets
// none, so every clip keeps the factor 1; the hook only makes sure the sound
// manager exists.
class VolumePreset {
public:
    static void init();
};
