#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class ItemController;
class UpitemController;
class UpwinController;
class ScreenController;
class QueryManager;

// The behaviour on a wall gimmick's window that takes one inventory item: a
// tap on the window checks the selected item and runs Select, NotSelect or
// Exception; once the gimmick has changed, isSkip makes every tap Skip.
class w_item_use_common : public engine::Component {
public:
    static void bind(engine::ClassBinder<w_item_use_common>& b);

    void start() override;

    void Init(const std::optional<std::string>& stat);

    virtual void InitTask(const std::string& stat) = 0;
    // The key of the one item this gimmick takes.
    virtual std::string TargetItemName() = 0;
    virtual void Skip() = 0;
    virtual void Select() = 0;
    virtual void NotSelect() = 0;
    virtual void Exception() = 0;
    // Registers the gimmick's views.
    virtual void Dependencies() = 0;
    virtual std::vector<std::string> TargetItemNames() { return {}; }

    std::vector<engine::Weak<engine::Node>> Delobjctes;
    engine::Weak<engine::Node> w_open;

protected:
    virtual void Check();
    virtual void Checks();

    void dispose();
    void replaceObj(const std::string& src, const std::string& dst, engine::Node* renameObject);
    // Writes the state of this gimmick's own row (class name less every "w_").
    void setWinState(const std::string& state);
    // Writes the state of the item this gimmick takes.
    void setItemState(const std::string& state);

    engine::Weak<ItemController> itemController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<ScreenController> screenController;
    bool isSkip = false;

private:
    void InitByName(const engine::Value& stat);
    // The selected icon, when its name passes `accepts`; Exception or
    // NotSelect have run otherwise.
    engine::Node* selectedIcon(const std::function<bool(const std::string&)>& accepts);
    void useIcon(engine::Node* selected);

    engine::Weak<engine::Node> box_item;
};
