#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class UpitemController;
class UpwinController;

// The round table under the lanterns. Its box takes the fish-bone parts
// and then a code of lights; opened, it holds the blue key. The table
// restores each of these stages on load.
class w_c_table : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_c_table>& b);

    void start() override;

    void Init(const std::optional<std::string>& stat);

    engine::Weak<engine::Node> Bluekeyobj;
    std::vector<engine::Weak<engine::Node>> Delobjctes;

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;

    void InitByName(const engine::Value& stat);
    void InitTask(const std::string& stat);
    void onBlueKey();

    engine::Weak<engine::Node> c_table_atari;
    engine::Weak<engine::Node> c_table_open;
};
