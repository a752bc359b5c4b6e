#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "room/codeentry/input_box.h"

class ItemController;
class QueryManager;
class ScreenController;
class UpwinController;

// The shell's lock: five flip switches, each turned by its own button. It
// takes the pattern only once the goggles have been used; one second after
// the last press of the right pattern the shell opens in place, with the
// red key inside.
class w_d_shell_input_box : public engine::Component {
public:
    static constexpr std::array<int, 5> Answer{1, 0, 1, 1, 0};

    static void bind(engine::ClassBinder<w_d_shell_input_box>& b);

    void start() override;
    void update() override;

    void Init(const std::optional<std::string>& stat);
    void getConditions();
    void checkConditions(const InputBox::Conditions& dict);
    void _Inputbox_success();
    void LockNo1() { press(1); }
    void LockNo2() { press(2); }
    void LockNo3() { press(3); }
    void LockNo4() { press(4); }
    void LockNo5() { press(5); }

    const std::array<int, 5>& values() const { return Locknums; }

    InputBox::Conditions conditions;
    std::vector<engine::Weak<engine::Node>> Delobjctes;
    bool isClearconditions = false;
    std::vector<engine::Weak<engine::Node>> inputbtns;
    engine::Weak<engine::Node> Redkeyobj;

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<ScreenController> screenController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;

    void InitByName(const engine::Value& stat);
    void InitTask(const std::string& stat);
    void press(int button);
    void KeyCheck();
    void onRedKey();
    void showOpened();
    void dispose();

    float addTime = 0;
    bool isadtime = false;
    std::array<int, 5> Locknums{};
};
