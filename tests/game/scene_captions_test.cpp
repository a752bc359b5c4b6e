// What the placeholder panels of the shipped scenes show a player: every
// sprite key a scene or template uses without a picture has a caption in the
// caption table, in words, never the key itself.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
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
    bool sprite_field = field == "sprite" || field.find("Sprite") != std::string::npos ||
                        field.find("sprites") != std::string::npos;
    if (v.is_string() && sprite_field && !v.get<std::string>().empty()) keys.insert(v.get<std::string>());
    if (v.is_object())
        for (auto& [k, child] : v.items()) collect_keys(child, k, keys);
    if (v.is_array())
        for (const json& child : v) collect_keys(child, field, keys);
}

bool looks_like_a_key(const std::string& caption) {
    return caption.find('_') != std::string::npos;
}

TEST(SceneCaptions, EveryKeyWithoutAPictureHasACaptionInWords) {
    std::set<std::string> keys;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::recursive_directory_iterator(testing_support::app_dir() / folder)) {
            if (entry.path().extension() != ".json") continue;
            auto text = engine::files::read_text(entry.path());
            ASSERT_TRUE(text) << entry.path();
            collect_keys(json::parse(*text), "", keys);
        }
    ASSERT_GT(keys.size(), 200u) << "the scenes' sprite keys";

    testing_support::TestEngine eng{"captions"};
    engine::SpriteStore& store = engine::install_sprites(*eng);
    int placeholders = 0;
    for (const std::string& key : keys) {
        auto sprite = store.get(key);
        ASSERT_TRUE(sprite) << key << " does not resolve";
        if (!sprite->placeholder()) continue;
        ++placeholders;
        EXPECT_FALSE(sprite->caption.empty()) << key << " has no caption";
        EXPECT_NE(sprite->caption, key);
        EXPECT_FALSE(looks_like_a_key(sprite->caption)) << key << ": " << sprite->caption;
    }
    EXPECT_GT(placeholders, 200);
}

}  // namespace
