#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class ScreenController;
class UpwinController;

// The bathtub's window. The reheater fills it in play; on later loads the
// bathtub itself shows the filled bath, on its wall too.
class w_g_bathtub : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_g_bathtub>& b);

    void Init(const std::optional<std::string>& stat);
    void InitTask(const std::string& stat);

    std::vector<engine::Weak<engine::Node>> Delobjctes;
    engine::Weak<engine::Node> w_open;

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<engine::Node> Screen;
    engine::Weak<ScreenController> screenController;

    void InitByName(const engine::Value& stat);
};
