#pragma once
#include <string>

#include "room/bases/item_common.h"

// The iron plate from the wall safe. Tapped with the letter selected it
// becomes the second plate, the letter's digits showing through its holes.
class item_iron_plate : public item_common {
public:
    static void bind(engine::ClassBinder<item_iron_plate>& b);

    void start() override;
    void InitTask(const std::string& stat) override;

private:
    void onClick();
};
