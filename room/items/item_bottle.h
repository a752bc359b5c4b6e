#pragma once
#include <string>
#include <vector>

#include "room/items/standalone_item.h"

// The bottle from the sea. Corked with the cork it becomes the letter it
// holds: the close-up's "atari" tapped with the cork selected.
class item_bottle : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_bottle>& b);

    void start() override;

    // Objects destroyed when the letter is taken out; given by the scene.
    std::vector<engine::Weak<engine::Node>> DeleteObjects;
    // The letter's close-up.
    engine::Weak<engine::Node> item_letter;
    engine::Weak<engine::Node> box_item_bottle;
    engine::Weak<engine::Node> box_item_cork;

protected:
    void restore(const std::string& stat) override;

private:
    void onClick();
};
