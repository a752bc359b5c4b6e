#pragma once
#include <string>

#include "game/screens/abcdefg.h"

// The item close-up layer: shows the enlarged view of one inventory item at
// a time. The prepared close-ups of all items wait under "Hiddens"; at start
// every behaviour in them receives its stored state, which is how carried
// items restore themselves on every load.
class UpitemController : public ABCDEFG {
public:
    static void bind(engine::ClassBinder<UpitemController>& b);

    void start() override;

    void OnShowScreen() override {}
    void action(const engine::PointerEvent* data) override;

    void open(const std::string& objectName);
    void close();
    void rename(const std::string& src, const std::string& dst);

    engine::Node* getShow() const { return Show.get(); }
    engine::Node* getHiddens() const { return Hiddens.get(); }
    engine::Node* getClose() const { return Close.get(); }

    engine::Weak<engine::Node> Show;
    engine::Weak<engine::Node> Hiddens;
    engine::Weak<engine::Node> Close;
    std::string currentObjectName;

protected:
    void objInit() override;

private:
    void move(engine::Node* src, engine::Node* dst);
    void uplog(const std::string& op, const std::string& message) const;
};
