#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "game/screens/delegate_handle.h"
#include "game/ui/upwin_delegate.h"

class ScreenController;
class GameController;

// The close-up window stack. A window lives hidden in the container of its
// wall ("Hiddens/Win" + wall); opening it moves it into the single visible
// slot "Show", closing it moves it back, and the stack remembers the open
// windows in order so that closing the top one shows the one below again.
class UpwinController : public engine::Component {
public:
    using OnCompleteDelegate = UpwinOnCompleteDelegate;
    using Action = std::function<void()>;

    static void bind(engine::ClassBinder<UpwinController>& b);

    void start() override;

    void push(const std::string& objectname);
    void push(const std::string& objectname, const std::string& prefix);
    void push(const std::string& objectname, const std::string& prefix, bool item);
    void push(const std::string& objectname, const std::string& prefix, bool item, const std::string& sufix);
    void push(const std::string& objectname, const std::string& prefix, bool item, const std::string& sufix,
              const std::optional<std::string>& screen);
    void pop();
    void setCurrentScreen(const std::string& screen);
    void AddActionQueue(const std::string& key, Action onComplete);

    // The window is the one on top of the stack, the one shown.
    bool isOnTop(const engine::Node& window) const;
    // After a view swap renamed the window now shown: the view that carries
    // its name takes its place.
    void reshowTop();
    engine::Node* getShow() const { return Show.get(); }
    engine::Node* getHiddens() const { return Hiddens.get(); }
    engine::Node* getBack() const { return Back.get(); }
    // The container of a wall's windows by the member's name ("WinA" ..).
    engine::Node* member(const std::string& name) const;

    engine::Weak<ScreenController> screenController;
    engine::Weak<engine::Node> UpWindow;
    engine::Weak<engine::Node> UpItem;
    engine::Weak<GameController> gameController;

    engine::Weak<engine::Node> Show;
    engine::Weak<engine::Node> Hiddens;
    engine::Weak<engine::Node> Back;
    engine::Weak<engine::Node> WinA;
    engine::Weak<engine::Node> WinB;
    engine::Weak<engine::Node> WinC;
    engine::Weak<engine::Node> WinD;
    engine::Weak<engine::Node> WinE;
    engine::Weak<engine::Node> WinF;
    engine::Weak<engine::Node> WinG;

    std::string currentScreen;
    DelegateHandle<UpwinDelegate> upwinDelegate;
    std::vector<std::string> LIFO;
    std::vector<std::string> TEMPORARY_LIFO;
    bool windowOK = false;
    std::vector<std::pair<std::string, Action>> ActionQueue;
    std::optional<std::string> TEMPORARY_SCREEN;

private:
    struct Callbacks {
        OnCompleteDelegate onBegin, onComplete, onFailed;
    };
    using DelegateHook = void (UpwinDelegate::*)(UpwinController&);
    Callbacks delegateCallbacks(DelegateHook begin, DelegateHook complete, DelegateHook failed);
    Callbacks pushCallbacks();
    Callbacks popCallbacks();
    void call(const OnCompleteDelegate& fn);

    // The common push/pop step; false when it refused the move.
    bool task(const std::optional<std::string>& name, const Callbacks& callbacks);
    void showBlockerAndBegin(const Callbacks& callbacks);
    bool refuse(const std::string& message, const Callbacks& callbacks);
    void attach(engine::Node* src, engine::Node* dst, const Action& fallback, bool doMethod);
    engine::Node* content(engine::Node* parent, const std::optional<std::string>& name) const;
    void attachMember(engine::Node* child);
    void setStretch(engine::Node* target);
    void sort(engine::Node* container);
    void hierarchy(engine::Node* front, engine::Node* back);
    void setShow();
    void dropShow();
    void execMethod(engine::Node* target, const std::string& methodName);
    std::string containerName(const std::optional<std::string>& screen) const;
    bool windowAvailable(const std::string& name, const std::optional<std::string>& screen) const;
    void logStack(const std::string& mark);
    void log(const std::string& op, const std::string& message) const;

    // True from an item-layer push until the pop that empties its stack.
    bool itemLayerMode_ = false;
};
