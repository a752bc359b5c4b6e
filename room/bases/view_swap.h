#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Node;
}

// Views change state by exchanging names: the old view takes a suffix and
// the new view the plain name, so that opening a window by its plain name
// shows its current state.
namespace view_swap {

using Objects = std::vector<engine::Weak<engine::Node>>;

// Every listed object named `src` becomes `dst`; then `renameObject`, when
// set, takes the name `src`.
void replace(const Objects& list, const std::string& src, const std::string& dst, engine::Node* renameObject);

// Destroys every listed object that still exists, in list order; the list
// itself is left as it is.
void dispose(const Objects& list);

// `text` with every occurrence of `part` removed ("w_b_desk_input_box"
// less "w_" is "b_desk_input_box").
std::string removeAll(std::string text, const std::string& part);

}  // namespace view_swap
