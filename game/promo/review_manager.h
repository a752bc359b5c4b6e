#pragma once
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// The review-request hook, kept across scene loads. Asking for a review
// does nothing on this platform.
class ReviewManager : public engine::Component {
public:
    static void bind(engine::ClassBinder<ReviewManager>& b);

    void awake() override;

    // The one in the loaded scenes, made on an object "ReviewManager" when
    // there is none; nullptr (logged) when it cannot be made.
    static ReviewManager* Instance();

    void RequestReview() {}

private:
    static inline engine::Weak<ReviewManager> instance;
};
