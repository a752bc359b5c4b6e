#pragma once

// Volume settings of one kind of sound (music or effects).
struct SoundVolume {
    float vol = 1;      // volume factor
    bool mute = false;  // copied to the sources every frame

    void Reset() {
        vol = 1;
        mute = false;
    }
};
