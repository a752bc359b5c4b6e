#pragma once

namespace engine {

// Registers the component types of the audio and render layers.
void register_audio_render_types();

}  // namespace engine
