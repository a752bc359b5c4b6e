#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Camera;
class Graphic;
class RigidBody;
}  // namespace engine

// The game's small helpers on objects, colours, texts, times and lists.
// Those that work on a collider or a renderer switch what the object has
// and skip what it lacks.
namespace MyExtention {

void SetActive(engine::Node* obj, bool flag);
void CheckActive(engine::Node* obj, bool flag);
// The renderers (image, text, line) and the 2D collider. The engine is 2D:
// there is no 3D collider to switch.
void Enable(engine::Node* obj);
void Disable(engine::Node* obj);
void Enable(engine::BoxCollider2D* collider);
void Disable(engine::BoxCollider2D* collider);
// The 2D collider of the component's object.
void SetCollider(engine::Component* component, bool flag);

// A graphic's colour stands for a material's: the colour, or its alpha only.
void SetColor(engine::Graphic* graphic, engine::Color color);
void SetColor(engine::Graphic* graphic, float alpha);
// Build a colour and discard it: no effect.
void SetColor(engine::Color color, float alpha);
void SetColor(engine::Color color, engine::Color other);
// Take a copy and change nothing.
void SetX(engine::Vec3 vector, float value);
void SetY(engine::Vec3 vector, float value);
void XMLParamDebug(const std::string& text);

engine::Vec2 Vec2(engine::Vec3 vector);
// The object's position in the camera's screen pixels (origin at the
// top-left, y down, as the engine's screen coordinates are).
engine::Vec2 ScreenPos(const engine::Node& obj, const engine::Camera& camera);
// A line renderer on the object (added when missing) from start to end,
// both brought forward by 1 (z - 1).
void MyLineDrow(engine::Node* obj, engine::Vec3 start, engine::Vec3 end);
// Plays the animator's state when it shows none.
void CheckPlay(engine::Animator* animator);
// Throws the object's rigid body (when it has one): gravity on, not
// kinematic, no angular drag, only the freeze bits of `flags` left off
// (constraints = the six freeze bits without `flags`), moving along the
// direction at `velocity` and turning about z at `zRotation`.
void ZRoteBlowOff(engine::Node* obj, engine::Vec3 direction, float velocity, float zRotation, int flags);
// Gravity on clears `flags` and the y-position freeze from the constraints;
// off sets them.
void SetGravity(engine::RigidBody* body, bool on, int flags);

bool MultipleContains(const std::string& text, const std::vector<std::string>& texts);
// "RRGGBB" of the 8-bit components (each rounded).
std::string ToColorCode(engine::Color color);
// "#RRGGBB" of the 8-bit components (each truncated).
std::string ColorToUInt(engine::Color color);
engine::Color UIntToColor(uint32_t rgb);
// From index `num`, at most length - 1 characters, within the text (so
// ToColorCode-style "drop the first character" is Slice(text, 1)).
std::string Slice(const std::string& text, int num);
bool HasFlag(int value, int flag);
template <class E>
    requires std::is_enum_v<E>
bool HasFlag(E value, E flag) {
    using U = std::underlying_type_t<E>;
    return (static_cast<U>(value) & static_cast<U>(flag)) != 0;
}
// Turns the object about z so that `forward` ((0, 1) or (1, 0)) points at
// the target.
void LookAt2D(engine::Node& obj, engine::Vec2 target, engine::Vec2 forward);
void LookAt2D(engine::Node& obj, const engine::Node& target, engine::Vec2 forward);
// "hh:mm:ss" and "mm:ss".
std::string CountToTime(double seconds);
std::string CountToMinutesTime(double seconds);
// The text without line feeds, blanks, ideographic blanks and tabs.
std::string XMLReplace(const std::string& text);
bool RotationRange(float a, float criteria, float range);
std::string Join(const std::vector<int>& list);
std::string Join(const std::vector<std::string>& list);
// Same count (above 0) and equal texts element by element.
bool ListEqual(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The components of type T on the object and its descendants, ordered by
// object name (stable); for T = Node the descendants without the object.
template <class T>
std::vector<T*> GetAllChildren(engine::Node& root, bool includeInactive) {
    std::vector<std::pair<std::string, T*>> found;
    auto walk = [&](auto& self, engine::Node& n) -> void {
        if (!includeInactive && !n.active_in_hierarchy()) return;
        if constexpr (std::is_same_v<T, engine::Node>) {
            if (&n != &root) found.emplace_back(n.name(), &n);
        } else {
            for (T* c : n.get_components<T>()) found.emplace_back(n.name(), c);
        }
        for (engine::Node* child : n.children()) self(self, *child);
    };
    walk(walk, root);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    for (auto& [name, item] : found) out.push_back(item);
    return out;
}

// The component of type T on each direct child, in child order.
template <class T>
std::vector<T*> GetChildrenWithoutGrandchildren(engine::Node& root) {
    std::vector<T*> out;
    for (engine::Node* child : root.children())
        if (T* c = child->get_component<T>()) out.push_back(c);
    return out;
}

// `count` swaps of two elements drawn from 0 .. size - 2: the last element
// never moves (as the game has always shuffled).
template <class T, class Rng = std::mt19937>
void RandomSort(std::vector<T>& list, int count, Rng&& rng = Rng(std::random_device{}())) {
    if (list.size() < 2) return;
    std::uniform_int_distribution<size_t> pick(0, list.size() - 2);
    for (int i = 0; i < count; ++i) std::swap(list[pick(rng)], list[pick(rng)]);
}

}  // namespace MyExtention
