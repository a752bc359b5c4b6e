#pragma once
#include <string>

namespace engine {
class Node;
}

// Engine resources of the game: object templates by name ("Tutorial" is
// templates/Tutorial.json of the application folder).
namespace resources {

// An instance of the template under `parent` (nullptr: a root), at the
// template's own layout; nullptr (logged) when it cannot be made.
engine::Node* Instantiate(const std::string& name, engine::Node* parent);

}  // namespace resources
