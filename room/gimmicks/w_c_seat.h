#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "room/bases/w_item_use_common.h"

// The seaplane's seat, the room's last lock: the airplane key in its
// keyhole ends the game. The clearance is recorded and the ending plays.
class w_c_seat : public w_item_use_common {
public:
    static void bind(engine::ClassBinder<w_c_seat>& b) { b.inherit<w_item_use_common>(); }

    void start() override;
    void InitTask(const std::string& stat) override;
    std::string TargetItemName() override { return "item_airplane_key"; }
    void Skip() override;
    void Select() override;
    void NotSelect() override;
    void Exception() override;
    void Dependencies() override;
};
