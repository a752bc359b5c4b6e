#pragma once
#include <string>
#include <vector>

#include "room/items/standalone_item.h"

// The note PC from the seaplane's case; its close-up opens the PC's lock.
class item_note_pc : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_note_pc>& b);

    void start() override;

    // Its copies in the room, destroyed when it is restored.
    std::vector<engine::Weak<engine::Node>> DeleteObjects;

protected:
    void restore(const std::string& stat) override;

private:
    void onClick();
};
