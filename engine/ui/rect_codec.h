#pragma once
#include "engine/core/math.h"
#include "engine/reflect/codec.h"

namespace engine {

// A rect field in a scene: [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static std::string type_name() { return "Rect"; }
    static void decode(Rect& f, const nlohmann::json& j, FieldContext&) {
        f = {decode_float<float>(j.at(0)), decode_float<float>(j.at(1)), decode_float<float>(j.at(2)),
             decode_float<float>(j.at(3))};
    }
};

}  // namespace engine
