#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

// A row of circles that hop one after the other, for ever.
class LoadingAnimPlayer : public engine::Component {
public:
    static void bind(engine::ClassBinder<LoadingAnimPlayer>& b);

    void start() override;

    std::vector<engine::Weak<engine::Image>> circles;
    static constexpr float DURATION = 1.0f;
};
