/*
 * Shows pop-up windows one at a time by moving their nodes between a container per wall ("Win"
 * plus `currentScreen`) and `Show`, while `LIFO` keeps the names of the open windows with the
 * visible one last. `push` and `pop` both go through `task`, which puts the old top back, changes
 * the stack and has `attach` bring out the new top, at once or when the wall has finished
 * starting. A push over the item close-up parks the stack in `TEMPORARY_LIFO` until its own
 * windows are closed. `start` must bind the nodes first, as containers are looked up by name.
 */
#include "game/ui/upwin_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "game/flow/game_controller.h"
#include "game/flow/main_controller.h"
#include "game/screens/abcdefg.h"
#include "game/screens/bloker.h"
#include "game/screens/screen_controller.h"

namespace {

using WinMember = engine::Weak<engine::Node> UpwinController::*;

// The members that the children of the window layer and of "Hiddens" bind
// to by name.
const std::vector<std::pair<std::string, WinMember>>& members() {
    // Pairs each name with a pointer to member, so that one lookup serves binding, the properties
    // and container names built at run time.
    static const std::vector<std::pair<std::string, WinMember>> table = {
        {"Show", &UpwinController::Show}, {"Hiddens", &UpwinController::Hiddens}, {"Back", &UpwinController::Back},
        {"WinA", &UpwinController::WinA}, {"WinB", &UpwinController::WinB},       {"WinC", &UpwinController::WinC},
        {"WinD", &UpwinController::WinD}, {"WinE", &UpwinController::WinE},       {"WinF", &UpwinController::WinF},
        {"WinG", &UpwinController::WinG},
    };
    return table;
}

// The result points into the static table and stays valid for the whole run; null means that the
// name is unknown.
const WinMember* findMember(const std::string& name) {
    for (auto& [key, m] : members())
        if (key == name) return &m;
    return nullptr;
}

// Text order as people read it: letters compare without case first, marks
// before digits before letters, and only then lower case before upper case.
int collationClass(unsigned char c) {
    if (std::isalpha(c)) return 2;
    if (std::isdigit(c)) return 1;
    return 0;
}

// Three passes: characters, then length, then case. "b_2" comes before "b12" (mark before digit),
// "box" before "box1" (shorter first), and "a1" before "A1" (case decides last). Equal names give
// false both ways, as the sort requires.
bool collateLess(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, because the `<cctype>` functions are undefined for negative `char` values,
        // such as bytes of UTF-8 text.
        unsigned char x = a[i], y = b[i];
        int cx = collationClass(x), cy = collationClass(y);
        if (cx != cy) return cx < cy;
        unsigned char lx = static_cast<unsigned char>(std::tolower(x)), ly = static_cast<unsigned char>(std::tolower(y));
        if (lx != ly) return lx < ly;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Reached only when the names match apart from case, so the first position that differs in
    // case decides.
    for (size_t i = 0; i < n; ++i) {
        bool lx = std::islower(static_cast<unsigned char>(a[i])), ly = std::islower(static_cast<unsigned char>(b[i]));
        if (lx != ly) return lx;
    }
    return false;
}

}  // namespace

void UpwinController::bind(engine::ClassBinder<UpwinController>& b) {
    // `push` is overloaded, so the cast picks the form that takes a name alone.
    b.order(31)
        .inject("screenController", &UpwinController::screenController)
        .inject("UpWindow", &UpwinController::UpWindow)
        .inject("UpItem", &UpwinController::UpItem)
        .inject("gameController", &UpwinController::gameController)
        .method("push", static_cast<void (UpwinController::*)(const std::string&)>(&UpwinController::push))
        .method("pop", &UpwinController::pop)
        .method("setCurrentScreen", &UpwinController::setCurrentScreen)
        .property("windowOK", [](const UpwinController& c) { return c.windowOK; })
        .property("currentScreen", [](const UpwinController& c) { return c.currentScreen; });
    for (auto& [name, m] : members()) {
        // Copied to a plain variable for the capture, as lambdas cannot capture structured
        // bindings before C++20. The getter reads the handle on each call and so gives the node
        // bound at that time, or null.
        WinMember member = m;
        b.property(name, [member](const UpwinController& c) { return (c.*member).get(); });
    }
}

void UpwinController::log(const std::string& op, const std::string& message) const {
    engine::log(std::string("UpwinController/") + op + ": " + message);
}

// Start -----------------------------------------------------------------

void UpwinController::start() {
    // Stays false until the nodes are bound and the layer is hidden.
    windowOK = false;
    if (engine::Node* layer = UpWindow.get()) {
        for (engine::Node* child : layer->children()) attachMember(child);
    } else {
        engine::log_warning("UpwinController/Start: （例外）'UpWindow'がNULLです。");
    }
    // Must follow the pass above: `Hiddens` is itself one of the members filled from the layer's
    // children.
    if (engine::Node* hiddens = Hiddens.get()) {
        for (engine::Node* child : hiddens->children()) attachMember(child);
    } else {
        engine::log_warning("UpwinController/Start: （例外）'Hiddens'がNULLです。");
    }
    if (engine::Node* back = Back.get()) {
        if (auto* button = back->get_component<engine::Button>()) {
            engine::Weak<UpwinController> self(this);
            button->add_listener([self] {
                if (auto* c = self.get()) c->pop();
                MainController::PlaySE_UI_btn();
            });
        } else {
            engine::log_warning("UpwinController/Start: （例外）'BackButton'にAddListenerできませんでした。");
        }
    } else {
        engine::log_warning("UpwinController/Start: （例外）'Back'がNULLです。");
    }
    if (engine::Node* layer = UpWindow.get()) layer->set_active(false);

    // Set before the queued actions run, so they already find the controller ready.
    windowOK = true;
    // The queue is moved out first: an action that queues another one then changes the emptied
    // member, not the vector being walked.
    auto queued = std::move(ActionQueue);
    ActionQueue.clear();
    for (auto& [key, action] : queued)
        if (action) engine::guarded("UpwinController ActionQueue " + key, action);
}

void UpwinController::attachMember(engine::Node* child) {
    if (const WinMember* m = findMember(child->name())) {
        this->*(*m) = child;
    } else {
        engine::log_warning("UpwinController/attachMember: （例外）指定のメンバー変数が存在しませんでした。");
    }
}

// Null stands for both an unknown name and a node that is unset or gone; `task` calls `findMember`
// first to report the two apart.
engine::Node* UpwinController::member(const std::string& name) const {
    const WinMember* m = findMember(name);
    return m ? (this->*(*m)).get() : nullptr;
}

void UpwinController::AddActionQueue(const std::string& key, Action onComplete) {
    // The first action queued under a key wins; later ones with the same key are dropped.
    for (auto& [k, a] : ActionQueue)
        if (k == key) return;
    ActionQueue.emplace_back(key, std::move(onComplete));
}

// Push and pop -------------------------------------------------------------

UpwinController::Callbacks UpwinController::delegateCallbacks(DelegateHook begin, DelegateHook complete,
                                                             DelegateHook failed) {
    // Without a delegate the three callbacks stay empty, and `call` skips them.
    if (!upwinDelegate.get()) return {};
    // The handle is copied, so a window operation reports to the delegate it began with even if
    // `upwinDelegate` is changed meanwhile.
    DelegateHandle<UpwinDelegate> handle = upwinDelegate;
    // The delegate may be gone by the time a callback runs.
    auto make = [handle](DelegateHook fn) -> OnCompleteDelegate {
        return [handle, fn](UpwinController& c) {
            if (UpwinDelegate* live = handle.get()) (live->*fn)(c);
        };
    };
    return {make(begin), make(complete), make(failed)};
}

UpwinController::Callbacks UpwinController::pushCallbacks() {
    return delegateCallbacks(&UpwinDelegate::OnBeginPush, &UpwinDelegate::OnCompletePush, &UpwinDelegate::OnFailedPush);
}

UpwinController::Callbacks UpwinController::popCallbacks() {
    return delegateCallbacks(&UpwinDelegate::OnBeginPop, &UpwinDelegate::OnCompletePop, &UpwinDelegate::OnFailedPop);
}

void UpwinController::call(const OnCompleteDelegate& fn) {
    if (fn) fn(*this);
}

void UpwinController::push(const std::string& objectname) { push(objectname, "", false, "", std::nullopt); }

void UpwinController::push(const std::string& objectname, const std::string& prefix) {
    push(objectname, prefix, false, "", std::nullopt);
}

void UpwinController::push(const std::string& objectname, const std::string& prefix, bool item) {
    push(objectname, prefix, item, "", std::nullopt);
}

void UpwinController::push(const std::string& objectname, const std::string& prefix, bool item,
                           const std::string& sufix) {
    push(objectname, prefix, item, sufix, std::nullopt);
}

// The other overloads end here. `screen` counts only together with `item`, where it names the wall
// whose container holds the window; an ordinary push uses `currentScreen`.
void UpwinController::push(const std::string& objectname, const std::string& prefix, bool item,
                           const std::string& sufix, const std::optional<std::string>& screen) {
    // For example, prefix "Up", name "Box" and suffix "2" look for a window called "UpBox2".
    const std::string name = prefix + objectname + sufix;
    const Callbacks callbacks = pushCallbacks();
    if (item) {
        // Setting the stack aside for a window that cannot be shown would
        // leave the item close-up behind an empty layer: check first.
        if (!windowAvailable(name, screen)) {
            // The delegate gets its begin notice before the failure notice, just as when `task`
            // refuses.
            showBlockerAndBegin(callbacks);
            refuse("（例外）表示するウィンドウ(" + name + ")が" + containerName(screen) + "に存在しません。", callbacks);
            return;
        }
        log("push", "（通常）UpItem上でさらにUpWindowを開きます。");
        log("push", "（通常）UpItemのほうが、UpWindowより前面にあるので、順序の入れ替えが必要です。");
        // Must come before the stack is cleared and the wall changes: the visible window is found
        // by the last name in `LIFO`, and its container by `currentScreen`.
        dropShow();
        TEMPORARY_LIFO = LIFO;
        LIFO.clear();
        if (screen) {
            TEMPORARY_SCREEN = currentScreen;
            currentScreen = *screen;
        }
        // Lets `pop` through even when the stack is empty, so that the item close-up can still be
        // brought back in front.
        itemLayerMode_ = true;
        hierarchy(UpWindow.get(), UpItem.get());
    }
    task(name, callbacks);
}

// Closes the top window and, once the stack is empty, ends item-layer mode. With ["a", "b"] open,
// an item push of "c" parks those two and leaves ["c"]; the next pop empties the stack, restores
// ["a", "b"] and shows "b" again.
void UpwinController::pop() {
    // A refused pop has changed nothing, so there is nothing to restore.
    if (!task(std::nullopt, popCallbacks())) return;
    if (!LIFO.empty()) return;
    if (TEMPORARY_LIFO.empty()) {
        if (TEMPORARY_SCREEN) {
            currentScreen = *TEMPORARY_SCREEN;
            TEMPORARY_SCREEN.reset();
        }
        // Whichever way item-layer mode began, its end brings the item
        // close-up back in front.
        if (itemLayerMode_) {
            itemLayerMode_ = false;
            hierarchy(UpItem.get(), UpWindow.get());
        }
        return;
    }
    LIFO = TEMPORARY_LIFO;
    TEMPORARY_LIFO.clear();
    // The stack and the wall must both be back before `setShow`, which takes the window's name
    // from one and its container from the other.
    if (TEMPORARY_SCREEN) currentScreen = *TEMPORARY_SCREEN;
    TEMPORARY_SCREEN.reset();
    itemLayerMode_ = false;
    hierarchy(UpItem.get(), UpWindow.get());
    setShow();
    // Closing the last item window may have hidden the layer through the fallback in `task`, so it
    // is switched on again for the restored window.
    if (engine::Node* layer = UpWindow.get()) layer->set_active(true);
}

// Compares names, not nodes, so a replacement node with the same name counts as on top too.
bool UpwinController::isOnTop(const engine::Node& window) const {
    return !LIFO.empty() && LIFO.back() == window.name();
}

// Puts a new node for the top window on show when the old one is gone or about to be destroyed.
// The stack stays as it is and no delegate is told.
void UpwinController::reshowTop() {
    engine::Node* show = Show.get();
    engine::Node* container = member(containerName(std::nullopt));
    if (LIFO.empty() || !show || !container) return;
    engine::Node* shown = show->find_child(LIFO.back());
    // A live view is left alone; one already marked for destruction counts as gone.
    if (shown && !shown->destroy_pending()) return;
    engine::Node* view = container->find_child(LIFO.back());
    if (!view) return;
    log("reshowTop", "（通常）" + LIFO.back() + "を新しいビューに差し替えます。");
    // Clears `Show` first, so that the new view does not share it with leftovers.
    for (engine::Node* old : show->children()) old->set_parent(container);
    view->set_parent(show);
    setStretch(view);
    execMethod(view, "getConditions");
    execMethod(view, "execAnimation");
}

void UpwinController::showBlockerAndBegin(const Callbacks& callbacks) {
    if (GameController* gc = gameController.get())
        if (Bloker* bloker = gc->bloker.get()) bloker->BlokerShow();
    call(callbacks.onBegin);
}

// Returns false in every case, which lets `task` report and leave in one statement.
bool UpwinController::refuse(const std::string& message, const Callbacks& callbacks) {
    engine::log_warning("UpwinController/task: " + message);
    call(callbacks.onFailed);
    return false;
}

// With `currentScreen` "B" this gives "WinB"; a given screen "E" gives "WinE" instead.
std::string UpwinController::containerName(const std::optional<std::string>& screen) const {
    return "Win" + (screen ? *screen : currentScreen);
}

bool UpwinController::windowAvailable(const std::string& name, const std::optional<std::string>& screen) const {
    engine::Node* show = Show.get();
    engine::Node* container = member(containerName(screen));
    if (name.empty() || !show || !container) return false;
    if (container->find_child(name)) return true;
    // The window now shown goes back to its container before the push.
    bool sameWall = !screen || *screen == currentScreen;
    // This lets an item push reuse the window on top, since `dropShow` returns it to its container
    // and the stack is emptied before `task` looks for duplicates. It does not help for another
    // wall, whose container the window does not go back to.
    return sameWall && !LIFO.empty() && LIFO.back() == name && show->find_child(name);
}

// A name means push, none means pop. False says the request was refused before the stack changed;
// true says it passed the checks, even if no wall was found or the window comes out later.
bool UpwinController::task(const std::optional<std::string>& name, const Callbacks& callbacks) {
    showBlockerAndBegin(callbacks);
    log("task", "（通常）UpWindowを切り替えます。");

    if (name) {
        if (name->empty()) return refuse("（例外・通常）'objectname'が空文字です。UpWindowの開始。", callbacks);
        // A window is one node and can be in one place, so its name may stand on the stack once.
        if (std::find(LIFO.begin(), LIFO.end(), *name) != LIFO.end())
            return refuse("（例外）スタック上に既に値が存在します。（重複）", callbacks);
    } else if (LIFO.empty() && !itemLayerMode_) {
        // An empty stack is accepted in item-layer mode, where `pop` still has the layers to put
        // back in order.
        return refuse("（例外・通常）スタック(LIFO)は空です。閉じるウィンドウがありません。", callbacks);
    }
    engine::Node* show = Show.get();
    if (!show) return refuse("（例外）'Show'がNULLです。", callbacks);
    const std::string winName = containerName(std::nullopt);
    // Tells a wall name with no matching member from a member whose node is missing, which the
    // next check reports.
    if (!findMember(winName))
        return refuse("（例外）指定したメンバー変数'" + winName + "'がクラスに存在しません。", callbacks);
    engine::Node* container = member(winName);
    if (!container) return refuse("（例外）'window'がNULLです。", callbacks);
    // A window that is not in its container cannot be shown; refuse it
    // before the stack or the layer changes.
    if (name && !windowAvailable(*name, std::nullopt))
        return refuse("（例外）" + container->name() + "に" + *name + "が存在しません。", callbacks);

    // `attach` moves the window named last in `LIFO`, so the old top has to go back before the
    // stack changes.
    attach(show, container, {}, false);
    // The returned window was added among the others; sorting puts it back in its place by name.
    sort(container);
    if (engine::Node* layer = UpWindow.get()) layer->set_active(true);

    if (name) {
        log("task", "（通常）次に表示させるオブジェクト名(" + *name + ")をスタックに追加します。");
        LIFO.push_back(*name);
    } else if (!LIFO.empty()) {
        log("task", "（通常）前に表示させていたオブジェクト名(" + LIFO.back() + ")をスタックから削除します。");
        LIFO.pop_back();
    }
    logStack("（通常）");

    ABCDEFG* wall = nullptr;
    if (ScreenController* sc = screenController.get()) {
        for (auto& setting : sc->settings) {
            if (setting.name != currentScreen) continue;
            if (engine::Node* obj = setting.obj.get()) wall = obj->get_component<ABCDEFG>();
            break;
        }
    }
    if (!wall) {
        engine::log_warning("UpwinController/task: （例外）ABCDEFG抽象クラスを所持するオブジェクトではありませんでした。");
        call(callbacks.onFailed);
        // The stack has already changed here, so the caller gets true although the delegate hears
        // of a failure.
        return true;
    }

    engine::Weak<UpwinController> self(this);
    engine::Weak<engine::Node> layer = UpWindow;
    OnCompleteDelegate onComplete = callbacks.onComplete;
    // `attach` runs this when it has no window to move, as after the last pop: the layer is hidden
    // first, then completion is reported.
    Action fallback = [self, layer, onComplete] {
        if (engine::Node* l = layer.get()) l->set_active(false);
        if (UpwinController* c = self.get())
            if (onComplete) onComplete(*c);
    };
    if (wall->isCompleteStart) {
        log("task", "（通常）ABCDEFG抽象クラスのStartが完了しているので、今すぐアタッチします。");
        attach(container, show, fallback, true);
    } else {
        log("task", "（通常）ABCDEFG抽象クラスのStartが完了していないので、完了時にアタッチします。");
        // The wait may outlast these nodes. A handle that has gone gives null, which `attach`
        // treats as a missing window. The name is not captured: `attach` takes the top of the
        // stack as it is by then.
        engine::Weak<engine::Node> src(container), dst(show);
        wall->onCompleteStart = [self, src, dst, fallback] {
            if (UpwinController* c = self.get()) c->attach(src.get(), dst.get(), fallback, true);
        };
    }
    return true;
}

// The mark also picks the log level: the normal one goes to the plain log, another one to the
// warnings. A stack of a and b prints as [ "a", "b" ].
void UpwinController::logStack(const std::string& mark) {
    std::string text = mark + "スタック(LIFO)変更後 => [ ";
    for (size_t i = 0; i < LIFO.size(); ++i) text += (i ? ", \"" : "\"") + LIFO[i] + "\"";
    text += " ]";
    if (mark == "（通常）") log("task", text);
    else engine::log_warning("UpwinController/attach: " + text);
}

// Moving windows -------------------------------------------------------------

engine::Node* UpwinController::content(engine::Node* parent, const std::optional<std::string>& name) const {
    if (!name) {
        log("content", "（例外・通常）objectnameがNULLです。");
        return nullptr;
    }
    return parent ? parent->find_child(*name) : nullptr;
}

// Moves the window named last in `LIFO` from `src` to `dst`. The caller gives the direction, so
// one routine both shows and puts away. A top window that cannot be moved is taken off the stack,
// and `fallback` then runs, as it does for an empty stack.
void UpwinController::attach(engine::Node* src, engine::Node* dst, const Action& fallback, bool doMethod) {
    std::optional<std::string> top;
    // A copy, because the name is still needed for the messages while the stack may lose its last
    // entry.
    if (!LIFO.empty()) top = LIFO.back();
    engine::Node* target = content(src, top);
    if (top) {
        log("attach", "（通常）「" + (src ? src->name() : std::string()) + "」配下にある" + *top + "を「" +
                          (dst ? dst->name() : std::string()) + "」配下へ移します。");
    } else {
        log("attach", "（通常）スタック管理配列「LIFO」は空です。");
    }
    if (target && dst) {
        target->set_parent(dst);
        setStretch(target);
        if (doMethod) {
            // Conditions are read before the animation runs, the same order as in `reshowTop`.
            // Windows being put away skip both.
            execMethod(target, "getConditions");
            execMethod(target, "execAnimation");
        }
        return;
    }
    if (top) {
        engine::log_warning("UpwinController/attach: （例外）" + (src ? src->name() : std::string()) + "に" + *top +
                            "が存在しません。スタックから削除して処理を終了します。");
        // A name left here would make a later push of the same window fail as a duplicate.
        LIFO.pop_back();
        logStack("（例外）");
    }
    if (fallback) fallback();
}

void UpwinController::setStretch(engine::Node* target) { target->rect().stretch_to_parent(); }

void UpwinController::sort(engine::Node* container) {
    std::vector<engine::Node*> children = container->children();
    std::stable_sort(children.begin(), children.end(),
                     [](engine::Node* a, engine::Node* b) { return collateLess(a->name(), b->name()); });
    // Moving each child to the end in sorted order leaves the whole row sorted: b, A, a becomes a,
    // A, b. The loop walks its own copy, since each move reorders the container's children.
    for (engine::Node* child : children) child->set_as_last_sibling();
}

void UpwinController::hierarchy(engine::Node* front, engine::Node* back) {
    if (!front || !back) {
        engine::log_warning("UpwinController/hierarchy: （例外）「front」、または「back」がNULLです。");
        return;
    }
    // Sibling indexes can be compared only under the same parent.
    if (front->parent() != back->parent()) {
        engine::log_warning("UpwinController/hierarchy: （例外）指定した二つのオブジェクトが同じ階層にいません。");
        return;
    }
    // The higher index lies in front. With `front` at 2 and `back` at 5, `front` is given index 5;
    // if it is already higher, nothing moves.
    if (front->sibling_index() < back->sibling_index()) {
        front->set_sibling_index(back->sibling_index());
        log("hierarchy", "（通常）「" + front->name() + "」を「" + back->name() + "」より前面にもってきます。");
    } else {
        log("hierarchy", "（例外・通常）既に「" + front->name() + "」が「" + back->name() + "」より前面にあります。");
    }
}

// Brings out the top window without refreshing or animating it, as it was already open before it
// was set aside.
void UpwinController::setShow() {
    engine::Node* show = Show.get();
    engine::Node* container = member(containerName(std::nullopt));
    if (show && container) attach(container, show, {}, false);
}

// The reverse of `setShow`: the visible window goes back to its container while its name stays on
// the stack.
void UpwinController::dropShow() {
    engine::Node* show = Show.get();
    engine::Node* container = member(containerName(std::nullopt));
    if (show && container) attach(show, container, {}, false);
}

void UpwinController::setCurrentScreen(const std::string& screen) {
    // Comes before the change, because the container to return to is named after the old wall.
    dropShow();
    currentScreen = screen;
}

// Calls the method by its registered name on each component of the window node that has it, so a
// window needs no common base class to take part.
void UpwinController::execMethod(engine::Node* target, const std::string& methodName) {
    auto& registry = engine::TypeRegistry::instance();
    for (engine::Component* component : target->components()) {
        if (!registry.has_method(*component, methodName)) continue;
        // The window's behaviours refresh themselves here; a failure in one
        // of them must not stop the stack.
        try {
            registry.call(*component, methodName);
        } catch (...) {
        }
    }
}
