#pragma once
#include <string>

#include "room/pickups/standalone_pickup.h"

// The pickup of the bottle on the beach; its copy drawn on wall B vanishes with it.
class get_item_bottle : public standalone_pickup {
public:
    static void bind(engine::ClassBinder<get_item_bottle>& b);

protected:
    void addCopies() override;

private:
    engine::Node* dependenceObject(const std::string& type, const std::string& name) const;
};
