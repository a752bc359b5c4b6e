/*
 * Exposes the two texts to the binder and, at start, looks up the shared Utilitie and the button
 * on the same object.
 */
#include "game/promo/sns.h"

#include "engine/ui/button.h"
#include "game/promo/utilitie.h"

void Sns::bind(engine::ClassBinder<Sns>& b) { b.field("snstype", &Sns::snstype).field("message", &Sns::message); }

void Sns::start() {
    utilitie = Utilitie::Instance();
    myBtn = get_component<engine::Button>();
    if (engine::Button* button = myBtn.get()) button->add_listener([] {});
}
