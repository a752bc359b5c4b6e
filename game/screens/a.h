#pragma once
#include <map>
#include <string>

#include "game/screens/abcdefg.h"

// Wall "A": the villa window. Its dispatch redirects a tap on the opened
// window box to the row "a_window", and its "Use" verb looks at the
// selected item.
class A : public ABCDEFG {
public:
    static constexpr const char* TAG = "A";

    static void bind(engine::ClassBinder<A>& b);

    void OnShowScreen() override {}
    void action(const engine::PointerEvent* data) override;
    void actionTask(engine::Node* obj);
    void w_a_parasol_box_gimic();

    std::map<std::string, std::map<std::string, bool>> itemUseStore;

protected:
    void afterWalks() override;
    void useVerb(engine::Node* obj, const DispatchStyle& style) override;
};
