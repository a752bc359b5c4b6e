#pragma once
#include <string>

namespace engine {

class Engine;
class Node;

// A full-screen white text over whatever is below: what a start that cannot
// go on leaves on the screen instead of a black window.
Node* show_message_screen(Engine& engine, const std::string& message);

}  // namespace engine
