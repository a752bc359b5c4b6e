/*
 * Offers helpers for lists of weakly held nodes, skipping those already gone, and for cutting a
 * part out of a text.
 */
#include "room/bases/view_swap.h"

#include "engine/scene/node.h"

namespace view_swap {

void replace(const Objects& list, const std::string& src, const std::string& dst, engine::Node* renameObject) {
    for (const auto& weak : list)
        if (engine::Node* obj = weak.get(); obj && obj->name() == src) obj->set_name(dst);
    // Comes after the loop: if this object were in the list and renamed first, the loop would
    // rename it to `dst`.
    if (renameObject) renameObject->set_name(src);
}

void dispose(const Objects& list) {
    for (const auto& weak : list)
        if (engine::Node* obj = weak.get()) obj->destroy();
}

std::string removeAll(std::string text, const std::string& part) {
    // An empty part matches everywhere and erases nothing, so the loop would never end.
    if (part.empty()) return text;
    // The search goes on from the cut, so a match formed across it stays: removing "ab" from
    // "aabb" leaves "ab".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

}  // namespace view_swap
