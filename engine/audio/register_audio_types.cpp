/*
 * Adds AudioSource to the type registry under a short and a dotted name.
 */
#include "engine/audio/register_audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void register_audio_render_types() { TypeRegistry::instance().add<AudioSource>("AudioSource", "Engine.AudioSource"); }

}  // namespace engine
