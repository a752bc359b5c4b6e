#pragma once
#include <optional>
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class QueryManager;
class UpitemController;
class UpwinController;

// The sea's window. Once the goggles have been used, its hit area goes
// under water directly; that flag is restored at once on load.
class w_c_sea : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_c_sea>& b);

    void Init(const std::optional<std::string>& stat);

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;

    void InitByName(const engine::Value& stat);
};
