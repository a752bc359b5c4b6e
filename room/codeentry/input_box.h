#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/class_binder.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

class QueryManager;

namespace engine {
class Button;
}

// The code-entry component of a code box window: up to nine inputs, each a
// button ("input" + n) with a display beside it ("input_disp" + n). A tap
// moves the tapped input's value on, shows it, clicks and compares all nine
// values with the answers; a correct entry whose preconditions hold tells
// the code box "_Inputbox_success" once a full second has passed without
// another tap. At creation it tells the box "_Inputbox_setup_complete", so
// that the box fills in its answers, symbols, click sound and preconditions.
class InputBox : public engine::Component {
public:
    // The click sound of every tap.
    enum class SE_TYPE { MOKUZAI = 0, PANEL = 1, TETU = 2, UI = 3 };

    // Object key → required state word, in the order the pairs were added.
    // The key "none" stands for "no precondition".
    using Conditions = std::vector<std::pair<std::string, std::string>>;

    static constexpr int InputCount = 9;
    static constexpr int SymbolCount = 10;

    static void bind(engine::ClassBinder<InputBox>& b);

    void awake() override;
    void update() override;

    void getConditions(const Conditions& conditions);

    void LockNo1() { LockNo(1); }
    void LockNo2() { LockNo(2); }
    void LockNo3() { LockNo(3); }
    void LockNo4() { LockNo(4); }
    void LockNo5() { LockNo(5); }
    void LockNo6() { LockNo(6); }
    void LockNo7() { LockNo(7); }
    void LockNo8() { LockNo(8); }
    void LockNo9() { LockNo(9); }

    // The current value of each input (read by tests and the boxes' logs).
    const std::array<int, InputCount>& values() const { return Locknums; }
    bool successPending() const { return isadtime; }

    std::array<std::shared_ptr<const engine::Sprite>, SymbolCount> AddressSprites{};
    std::array<int, InputCount> answers{};
    SE_TYPE se_type = SE_TYPE::MOKUZAI;
    bool isClearconditions = false;

protected:
    // Wires the inputs and announces the set-up; the variants wire their
    // own tap handlers.
    virtual void Init();

    // Steps of Init the variants share.
    void collectInputs();
    void wire(int input, std::function<void()> handler);
    void announceSetup();

    void KeyCheck();
    engine::Node* display(int index) const;

    engine::Weak<QueryManager> queryManager;
    std::array<engine::Weak<engine::Button>, InputCount> input_btns{};
    std::array<engine::Weak<engine::Node>, InputCount> input_disps{};
    std::array<int, InputCount> Locknums{};

private:
    void LockNo(int input);
    int loadedSymbols() const;
    void showSymbol(int index, int value);
    void playClick() const;

    float addTime = 0;
    bool isadtime = false;
};
