#pragma once
#include <cstddef>
#include <string>

class ScreenController;

namespace engine {
class Node;
}

// Objects drawn on a wall (the world copies of items, the empty bath) are
// found through the pager's wall list: the wall's object, then its child.
namespace wall_objects {

// The child `child` of the first wall whose record is named `wall`; none
// when the controller, the wall or the child is missing.
engine::Node* byName(const ScreenController* screens, const std::string& wall, const std::string& child);

// The child `child` of the wall at `index` of the list; none when the
// controller, the entry or the child is missing.
engine::Node* byIndex(const ScreenController* screens, std::size_t index, const std::string& child);

}  // namespace wall_objects
