#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class ScreenController;
class UpitemController;
class UpwinController;

// The fish ornament in the restaurant, missing two scales. Either scale
// part goes on either of its two places; with both on, the window reopens
// as the fish's code box.
class w_d_fish_object : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_d_fish_object>& b);

    void start() override;

    void Init(const std::optional<std::string>& stat);

    engine::Weak<engine::Node> w_d_fish_object_input_box;
    std::vector<engine::Weak<engine::Node>> Delobjctes;

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;

    void InitByName(const engine::Value& stat);
    void InitTask(const std::string& stat);
    void Atari1();
    void Atari2();
    void Check(const std::function<void()>& onComplete);
    void Validate();
    // The code box takes the fish's window name.
    void giveNameToCodeBox();

    std::map<std::string, bool> items{{"item_scale_parts_1", false}, {"item_scale_parts_2", false}};
    engine::Weak<engine::Node> fish_parts4;
    engine::Weak<engine::Node> fish_parts5;
};
