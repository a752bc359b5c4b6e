#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

class GameController;
class ItemController;
class UpwinController;
class UpitemController;
class ScreenController;
class QueryManager;
struct ObjectDataSource;


// The base of the seven walls and of the item close-up layer. It ties the
// rows of the object table to scene objects by name: a pointer-down trigger
// on every object named after one of its rows (on the wall, inside the
// wall's close-up windows, inside the item close-ups) runs the tap dispatch
// `action`, and the stored state of each row is handed to the room
// behaviours of the wall's windows through their public `Init(stat)`.
class ABCDEFG : public engine::Component {
public:
    using OnCompleteStart = std::function<void()>;
    using Sources = std::optional<std::vector<ObjectDataSource>>;

    static constexpr const char* TAG = "ABCDEFG";

    static void bind(engine::ClassBinder<ABCDEFG>& b);

    ABCDEFG();
    ~ABCDEFG() override;

    void start() override;

    virtual void OnShowScreen() = 0;
    virtual void action(const engine::PointerEvent* data);

    void attachTrigger(engine::Node* child);
    void attachActions(engine::Node* parent);
    void attachActions(engine::Node* parent, const Sources& sources);
    void attachActions(engine::Node* parent, const Sources& sources, const std::string& winPrefix);
    void attachActionsUpitem(engine::Node* parent, const Sources& sources);
    void recursion(engine::Node* parent);
    // The objects that belong to `obj`: it and every object named like it
    // with one of the OBJCHECK suffixes, on the wall and in its windows.
    std::vector<engine::Node*> searchDependencies(engine::Node* obj);
    void switchAround(bool around);

    // The section key: the wall's own class name.
    std::string section() const;

    engine::Weak<GameController> gameController;
    engine::Weak<ItemController> itemController;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<UpitemController> upitemController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<engine::Node> Screen;
    engine::Weak<engine::Node> UpWindow;
    engine::Weak<engine::Node> UpItem;
    engine::Weak<QueryManager> queryManager;

    Sources sourceStore;
    // Every object that received a trigger, in the order of recording; the
    // first object recorded under a name stays.
    std::vector<std::pair<std::string, engine::Weak<engine::Node>>> objectStore;
    bool isCompleteStart = false;
    OnCompleteStart onCompleteStart;

protected:
    virtual void objInit();
    // Runs after the wall and window walks, before the state hand-over.
    virtual void afterWalks() {}

    const ObjectDataSource* findRow(const std::string& name) const;
    engine::Node* findObject(const std::string& name) const;
    void log(const std::string& op, const std::string& message) const;
    void logError(const std::string& op, const std::string& message) const;

    // The tap dispatch shared by the walls. `tag` starts every log line.
    struct DispatchStyle {
        DispatchStyle(std::string tag_, std::string op_, bool gimmickOpensWindow_ = false)
            : tag(std::move(tag_)), op(std::move(op_)), gimmickOpensWindow(gimmickOpensWindow_) {}
        std::string tag;
        std::string op;
        bool gimmickOpensWindow = false;
        // Asked once the row is known, before its verb: true when the tap
        // was handled another way.
        std::function<bool(const ObjectDataSource&)> redirect;
    };
    void dispatch(engine::Node* obj, const DispatchStyle& style);
    // "Use": the walls only log it; wall A also looks at the selection.
    virtual void useVerb(engine::Node* obj, const DispatchStyle& style);
    // Reads `DeleteObjects` on every behaviour of obj; the last one wins.
    static std::optional<std::vector<engine::Weak<engine::Node>>> deleteObjectsOf(engine::Node* obj);
    // A `DeleteObjects` value as a list of scene objects; none when it is
    // none or of another type.
    static std::optional<std::vector<engine::Weak<engine::Node>>> toDeleteList(const engine::Value& value);
    void switchScreenLogged(const DispatchStyle& style);
    // The object under the pointer of a press, or none (logged).
    engine::Node* hitObject(const engine::PointerEvent* data, const DispatchStyle& style) const;

private:
    void startUp();
    void searchRoutine(engine::Node* obj, engine::Node* parent, std::vector<engine::Node*>& result,
                       const std::string& section);
    bool hasObject(const std::string& name) const;

    static const std::vector<std::string> STATUSLIST;
    static const std::vector<std::string> OBJCHECK;
    static const std::vector<std::string> SUFIXLIST;
};
