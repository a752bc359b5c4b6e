#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"

class ItemController;
class QueryManager;

namespace engine {
class Node;
}

// The iron plate laid over the letter shows the digits through its holes:
// either close-up, tapped with the other item selected, gives the second
// plate in place of both.
namespace plate_and_letter {

// `partner` must be the selected item; `view` is the tapped close-up, which
// joins `list` and goes with the rest of it. False (and nothing done) when
// the partner is not selected.
bool combine(ItemController* items, QueryManager* query, const std::string& partner, engine::Node& view,
             std::vector<engine::Weak<engine::Node>>& list);

}  // namespace plate_and_letter
