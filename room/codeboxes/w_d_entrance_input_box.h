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
class UpwinController;

// The restaurant entrance's lock: four counters of up to three marks, each
// counted up by its own button. It takes the code only while the letter is
// carried; one second after the last press of the right counts the door
// opens, and the window below shows the open entrance.
class w_d_entrance_input_box : public engine::Component {
public:
    static constexpr std::array<int, 4> Answer{2, 3, 1, 3};

    static void bind(engine::ClassBinder<w_d_entrance_input_box>& b);

    void start() override;
    void update() override;

    void Init(const std::optional<std::string>& stat);
    void getConditions();
    void getConditionsWithDict(const InputBox::Conditions& dict);
    void _Inputbox_success();
    void LockNo1() { press(1); }
    void LockNo2() { press(2); }
    void LockNo3() { press(3); }
    void LockNo4() { press(4); }

    const std::array<int, 4>& values() const { return Locknums; }

    InputBox::Conditions conditions;
    bool isClearconditions = false;
    std::vector<engine::Weak<engine::Node>> Delobjctes;
    engine::Weak<engine::Node> w_d_entrance_open;
    std::vector<engine::Weak<engine::Node>> inputbtns;
    std::vector<engine::Weak<engine::Node>> dispgroup1, dispgroup2, dispgroup3, dispgroup4;

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;

    void InitByName(const engine::Value& stat);
    void InitTask(const std::string& stat);
    void press(int counter);
    std::vector<engine::Weak<engine::Node>>& dispgroup(int counter);
    void KeyCheck();
    void replaceEntrance(const std::string& src, const std::string& dst, engine::Node* renameObject);
    void dispose();

    float addTime = 0;
    bool isadtime = false;
    std::array<int, 4> Locknums{};
};
