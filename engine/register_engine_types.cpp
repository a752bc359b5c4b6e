/*
 * Fills the process-wide type registry with the engine's built-in component classes and gives an
 * engine its input, tween and timer systems. The two functions do not depend on each other:
 * registration touches only the shared registry, while the systems go to the one engine passed in.
 * Both can be repeated, since the registry hands back the first entry for a type it already holds
 * and a system is looked up before it is added.
 */
#include "engine/register_engine_types.h"

#include "engine/input/input.h"
#include "engine/reflect/type_registry.h"
#include "engine/tween/timer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/animator.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rigid_body.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/text.h"

namespace engine {

// Both names of a component lead to the same TypeInfo. The C++ type decides whether a registration
// is a repeat, not the name; a name that another class already holds stays with that class.
void register_engine_types() {
    register_type<Canvas>("Canvas", "engine.ui.Canvas");
    register_type<Image>("Image", "engine.ui.Image");
    register_type<RawImage>("RawImage", "engine.ui.RawImage");
    register_type<Text>("Text", "engine.ui.Text");
    register_type<Button>("Button", "engine.ui.Button");
    register_type<InputField>("InputField", "engine.ui.InputField");
    register_type<CanvasGroup>("CanvasGroup", "engine.ui.CanvasGroup");
    register_type<Animator>("Animator", "engine.ui.Animator");
    register_type<ScrollRect>("ScrollRect", "engine.ui.ScrollRect");
    register_type<ScrollSnap>("ScrollSnap", "engine.ui.ScrollSnap");
    register_type<EventTrigger>("EventTrigger", "engine.ui.EventTrigger");
    register_type<EventSystem>("EventSystem", "engine.ui.EventSystem");
    register_type<BoxCollider2D>("BoxCollider2D", "engine.ui.BoxCollider2D");
    register_type<Camera>("Camera", "engine.ui.Camera");
    register_type<RigidBody>("RigidBody", "engine.ui.RigidBody");
    register_type<LineRenderer>("LineRenderer", "engine.ui.LineRenderer");
}

void add_engine_systems(Engine& engine) {
    // The lookup comes first so that a system the engine already has keeps its place and its
    // state.
    if (!engine.system<Input>()) engine.add_system(std::make_unique<Input>());
    if (!engine.system<TweenManager>()) engine.add_system(std::make_unique<TweenManager>());
    if (!engine.system<TimerManager>()) engine.add_system(std::make_unique<TimerManager>());
}

}  // namespace engine
