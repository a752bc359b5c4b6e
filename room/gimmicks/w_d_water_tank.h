#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class UpwinController;

// The water tank: fed with the fish food, its fish gather into the digits
// of the parasol box, and the tank's window shows the fed view from then on.
class w_d_water_tank : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_d_water_tank>& b);

    void start() override;

    void Init(const std::optional<std::string>& stat);

    engine::Weak<engine::Node> box_item_feed;
    std::vector<engine::Weak<engine::Node>> Delobjctes;
    engine::Weak<engine::Node> w_d_water_tank_feed_2;

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;

    void InitByName(const engine::Value& stat);
    void InitTask(const std::string& stat);
    void Check();
    void showFed();
};
