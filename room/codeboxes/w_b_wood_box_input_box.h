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
class UpitemController;

// The wooden box's lock: four drums, each turned by its own button through
// the values 0 to 3. One second after the last press of the right
// combination the box opens, and its close-up in the inventory shows the
// unlocked box at once.
class w_b_wood_box_input_box : public engine::Component {
public:
    static constexpr std::array<int, 4> Answer{3, 1, 0, 2};

    static void bind(engine::ClassBinder<w_b_wood_box_input_box>& b);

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
    std::vector<engine::Weak<engine::Node>> inputbtns;
    engine::Weak<engine::Node> input_disp1, input_disp2, input_disp3, input_disp4;

private:
    engine::Weak<ItemController> itemController;
    engine::Weak<QueryManager> queryManager;
    engine::Weak<UpwinController> upwinController;
    engine::Weak<UpitemController> upitemController;

    void InitByName(const engine::Value& stat);
    void press(int drum);
    void KeyCheck();
    void dispose();
    void InitTask(const std::string& stat);

    float addTime = 0;
    bool isadtime = false;
    std::array<int, 4> Locknums{};
    // The drum's local height for the values 1, 2 and 3, then for 0.
    std::array<float, 4> potisions{-30, 30, 93, -90};
};
