/*
 * Builds one node with a stretched, centred text and returns it to the caller.
 */
#include "engine/ui/message_screen.h"

#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/text.h"

namespace engine {

Node* show_message_screen(Engine& engine, const std::string& message) {
    Node* node = engine.tree().create_node("BootMessage");
    node->rect().stretch_to_parent();
    node->rect().set_offsets({40, 40}, {-40, -40});
    auto* text = node->add_component<Text>();
    text->text = message;
    text->font_size = 28;
    text->alignment = TextAlignment::MiddleCenter;
    // Set here because the Text constructor starts with a dark grey.
    text->color = {1, 1, 1, 1};
    return node;
}

}  // namespace engine
