#pragma once
#include <functional>
#include <string>

class ItemController;

namespace engine {
class Component;
class Node;
}  // namespace engine

// Steps the wall gimmicks share.
namespace gimmick_steps {

// A click on the button of the owner's direct child `child` runs `handler`
// while the owner lives. False (nothing wired) without that child or button.
bool onChildClick(engine::Component& owner, const std::string& child, std::function<void()> handler);

// The hidden turtle of the TV stand: the child "turtle" starts transparent,
// and each tap on it plays the wood click and shows or hides it again.
void wireTurtle(engine::Component& owner);

// The selected inventory icon, when it bears the name `item`.
engine::Node* selectedItem(const ItemController* items, const std::string& item);

// The icon of `item` in the last slot that holds one; none without.
engine::Node* lastSlotIcon(const ItemController& items, const std::string& item);

}  // namespace gimmick_steps
