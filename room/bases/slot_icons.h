#pragma once
#include <string>
#include <vector>

class ItemController;

namespace engine {
class Node;
}

// The inventory icons named `name`: the direct child of that name of each
// of the twelve slots that holds one, in slot order.
std::vector<engine::Node*> slotIcons(const ItemController& items, const std::string& name);
