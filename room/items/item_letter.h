#pragma once
#include <string>
#include <vector>

#include "room/items/standalone_item.h"

// The letter from the bottle (four rows of stars: the entrance's counters).
// Tapped with the iron plate selected it becomes the second plate.
class item_letter : public standalone_item {
public:
    static void bind(engine::ClassBinder<item_letter>& b);

    void start() override;

    // Objects destroyed with the letter's view when the plate is laid on it.
    std::vector<engine::Weak<engine::Node>> Delobjctes;

protected:
    void restore(const std::string& stat) override;

private:
    void onClick();
};
