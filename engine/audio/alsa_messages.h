#pragma once

namespace engine {

// The ALSA library, which SDL loads for its sound, prints its own lines on
// standard error when there is no sound device ("ALSA lib ... cannot find
// card"). When the library is installed, its messages are dropped: the
// program says in one line of its own that it plays silently.
void silence_alsa_messages();

}  // namespace engine
