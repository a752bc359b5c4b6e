/*
 * Declares a component whose two texts are bound by name, while its references to Utilitie and its
 * own button stay empty until start() fills them.
 */
#pragma once
#include <string>

#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
}
class Utilitie;

// A social button's settings; its click does nothing.
class Sns : public engine::Component {
public:
    static void bind(engine::ClassBinder<Sns>& b);

    void start() override;

    engine::Weak<Utilitie> utilitie;
    std::string snstype;
    std::string message;
    engine::Weak<engine::Button> myBtn;
    bool isOpen = false;
    bool isSend = false;
};
