#pragma once
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

// A rect field in a scene: [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static std::string type_name() { return "Rect"; }
    static void decode(Rect& f, const nlohmann::json& j, FieldContext&) {
        f = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
    }
};

}  // namespace engine
