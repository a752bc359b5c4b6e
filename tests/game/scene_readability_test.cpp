// What the shipped scenes show a player: every sprite key a scene or
// template uses without a picture has a caption in the caption table, in
// words, never the key itself; and the text on every button stands out from
// the button (a contrast of 4.5:1 at least).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <array>
#include <set>
#include <string>

#include "engine/io/file_system.h"
#include "engine/render/sprite_store.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Image sprites, and the sprite keys that behaviours are given in fields
// ("itemFocusOnSprite", "btnsprites", ...).
void collect_keys(const json& v, const std::string& field, std::set<std::string>& keys) {
    // Matches by field name, case-sensitively: "itemFocusOnSprite" contains "Sprite", "btnsprites"
    // contains "sprites", but a lower-case "sprite" counts just as the whole name, so a field
    // called "spritecount" is passed over.
    bool sprite_field = field == "sprite" || field.find("Sprite") != std::string::npos ||
                        field.find("sprites") != std::string::npos;
    // An empty string names no sprite and is skipped. The set keeps a key once, however many
    // scenes use it.
    if (v.is_string() && sprite_field && !v.get<std::string>().empty()) keys.insert(v.get<std::string>());
    if (v.is_object())
        for (auto& [k, child] : v.items()) collect_keys(child, k, keys);
    // Elements inherit the name of the field that holds the array, so the strings inside
    // "btnsprites": ["a", "b"] are collected; an object in the array goes back to the names of its
    // own fields.
    if (v.is_array())
        for (const json& child : v) collect_keys(child, field, keys);
}

// An underscore is taken as the mark of a raw key: "item_cork" would be caught, "cork" would not.
// The test's comparison of caption and key covers keys without one.
bool looks_like_a_key(const std::string& caption) {
    return caption.find('_') != std::string::npos;
}

TEST(SceneReadability, EveryKeyWithoutAPictureHasACaptionInWords) {
    std::set<std::string> keys;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::recursive_directory_iterator(testing_support::app_dir() / folder)) {
            if (entry.path().extension() != ".json") continue;
            auto text = engine::files::read_text(entry.path());
            ASSERT_TRUE(text) << entry.path();
            collect_keys(json::parse(*text), "", keys);
        }
    // Guards the loop below against passing on nothing, for example if the folders held few scene
    // files or the fields were renamed.
    ASSERT_GT(keys.size(), 200u) << "the scenes' sprite keys";

    testing_support::TestEngine eng{"captions"};
    engine::SpriteStore& store = engine::install_sprites(*eng);
    int placeholders = 0;
    for (const std::string& key : keys) {
        auto sprite = store.get(key);
        ASSERT_TRUE(sprite) << key << " does not resolve";
        // A key that resolves to a real picture needs no caption, so the checks below apply to
        // placeholders alone.
        if (!sprite->placeholder()) continue;
        ++placeholders;
        EXPECT_FALSE(sprite->caption.empty()) << key << " has no caption";
        EXPECT_NE(sprite->caption, key);
        EXPECT_FALSE(looks_like_a_key(sprite->caption)) << key << ": " << sprite->caption;
    }
    EXPECT_GT(placeholders, 200);
}

using Rgb = std::array<float, 3>;

// Takes the first three channels and leaves out alpha, which the caller handles. The null that
// field_of gives for a missing colour is no array, so it ends in the fallback too.
Rgb rgb_of(const json& colour, Rgb fallback) {
    if (!colour.is_array() || colour.size() < 3) return fallback;
    return {colour[0].get<float>(), colour[1].get<float>(), colour[2].get<float>()};
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by how
// bright the eye finds it. Channels are expected in 0..1; black gives 0 and white gives 1.
float luminance(Rgb c) {
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c[0]) + 0.7152f * linear(c[1]) + 0.0722f * linear(c[2]);
}

// Symmetric, so text and background may come in either order. White on black gives 1.05 / 0.05 =
// 21, equal colours give 1; the added 0.05 also keeps black from dividing by zero.
float contrast(Rgb a, Rgb b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Returns the first component of that type, as a pointer into `node`, valid as long as that JSON
// value lives; null if there is none.
const json* component_of(const json& node, const std::string& type) {
    if (!node.contains("components")) return nullptr;
    for (const json& c : node["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// A null component, one without fields and one without this field all give a null JSON value, so
// callers test the type of the result instead of checking each level.
json field_of(const json* component, const char* name) {
    return component && component->contains("fields") && component->at("fields").contains(name)
               ? component->at("fields").at(name)
               : json();
}

// Every button of a scene tree with the colour it is drawn in: its image
// over what lies behind it (a see-through button shows its parents' colour).
void each_button(const json& node, const std::string& path, Rgb behind, engine::SpriteStore& store,
                 const std::function<void(const std::string&, const json&, Rgb)>& visit) {
    std::string here = path + "/" + node.value("name", "");
    Rgb colour = behind;
    if (const json* image = component_of(node, "Image")) {
        json c = field_of(image, "color");
        Rgb own = rgb_of(c, {1, 1, 1});
        // A colour with three channels, or none, counts as opaque.
        float alpha = c.is_array() && c.size() > 3 ? c[3].get<float>() : 1.f;
        // Clear and black: a see-through button on its parents' colour;
        // clear and coloured: one that fades in to its colour before use.
        if (alpha == 0 && (own[0] > 0 || own[1] > 0 || own[2] > 0)) alpha = 1;
        // A placeholder's panel colour is multiplied by the image's tint: a tint of 0.5 on a panel
        // channel of 0.8 gives 0.4. For a sprite with a real picture the tint alone stands for the
        // button's colour.
        json key = field_of(image, "sprite");
        if (auto sprite = key.is_string() && !key.get<std::string>().empty() ? store.get(key.get<std::string>())
                                                                              : nullptr;
            sprite && sprite->placeholder()) {
            own = {own[0] * sprite->placeholder_color.r, own[1] * sprite->placeholder_color.g,
                   own[2] * sprite->placeholder_color.b};
        }
        // Ordinary alpha blending: own 1 at alpha 0.5 over 0.2 gives 0.6. The result becomes
        // `behind` for the children, so see-through layers add up down the tree; siblings drawn
        // underneath are not taken into account.
        for (int i = 0; i < 3; ++i) colour[i] = own[i] * alpha + behind[i] * (1 - alpha);
    }
    if (component_of(node, "Button")) visit(here, node, colour);
    if (node.contains("children"))
        for (const json& child : node["children"]) each_button(child, here, colour, store, visit);
}

// Looks at the node itself before its descendants, so a text placed directly on the button's node
// is found as well.
void each_text(const json& node, const std::function<void(const json&)>& visit) {
    if (const json* text = component_of(node, "Text")) visit(*text);
    if (node.contains("children"))
        for (const json& child : node["children"]) each_text(child, visit);
}

TEST(SceneReadability, TextOnEveryButtonStandsOutFromIt) {
    testing_support::TestEngine eng{"contrast"};
    engine::SpriteStore& store = engine::install_sprites(*eng);
    int texts = 0;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::recursive_directory_iterator(testing_support::app_dir() / folder)) {
            if (entry.path().extension() != ".json") continue;
            json file = json::parse(*engine::files::read_text(entry.path()));
            // A file with "objects" holds a list of roots; another file is itself one root,
            // wrapped in an array so that both go through the same loop.
            json roots = file.contains("objects") ? file["objects"] : json::array({file});
            for (const json& root : roots)
                each_button(root, entry.path().filename().string(), {0, 0, 0}, store,
                            [&](const std::string& path, const json& button, Rgb back) {
                    each_text(button, [&](const json& text) {
                        ++texts;
                        // A text without a colour is measured as black, whereas an image without
                        // one is measured as white.
                        Rgb ink = rgb_of(field_of(&text, "color"), {0, 0, 0});
                        EXPECT_GE(contrast(back, ink), 4.5f) << path << ": \"" << field_of(&text, "text") << "\"";
                    });
                });
        }
    EXPECT_GT(texts, 20) << "the buttons' texts";
}

}  // namespace
