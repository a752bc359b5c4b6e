#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite.h"

namespace engine {

// Sprites by key from the sprite archive. The archive lists its keys in
// "sprites.txt" (one a line); a key resolves to the picture "<key>.png" (or
// ".jpg") of the archive, a listed key without one to a placeholder. A key
// that is neither listed nor has a picture does not resolve: it is logged as
// an error and the load completes with nullptr.
//
// "captions.tsv" of the archive gives each placeholder its caption, one key
// a line: the key, a tab, the caption, and optionally a tab and "backdrop".
//
// Loads complete on the main thread, from the next frame, never inside the
// call. A test can hold every completion and release them one by one, in any
// order.
class SpriteStore : public System {
public:
    using Done = std::function<void(std::shared_ptr<const Sprite>)>;

    explicit SpriteStore(Engine& engine, std::string archive = "sprites");

    // The current engine's store, added to it on first use.
    static SpriteStore& instance();

    void load_async(const std::string& key, Done done);

    // The sprite now (the renderer's path): loaded on first use and kept.
    // nullptr for a key that does not resolve, logged once per key.
    std::shared_ptr<const Sprite> get(const std::string& key);
    // Listed in sprites.txt or present as a picture.
    bool knows(const std::string& key);

    // Held completions wait for release; release(key) runs those of that key
    // now, in the order they were asked for, and tells whether there were any.
    void set_hold(bool hold) { hold_ = hold; }
    bool holding() const { return hold_; }
    bool release(const std::string& key);
    void release_all();
    std::vector<std::string> held_keys() const;

    void pre_update() override;

private:
    struct Request {
        std::string key;
        Done done;
    };
    void open_catalogue();
    void read_captions(const std::string& text);
    std::shared_ptr<const Sprite> resolve(const std::string& key, bool log_failure);
    void deliver(Request& request);

    Engine& engine_;
    std::string archive_;
    bool catalogue_read_ = false;
    std::set<std::string> listed_;
    std::map<std::string, std::string> pictures_;  // key → member
    struct Caption {
        std::string text;
        bool backdrop = false;
    };
    std::map<std::string, Caption> captions_;
    std::map<std::string, std::shared_ptr<const Sprite>> cache_;
    std::set<std::string> reported_;
    std::vector<Request> pending_;
    std::vector<Request> held_;
    bool hold_ = false;
};

// Adds the sprite store to the engine (once).
SpriteStore& install_sprites(Engine& engine);

}  // namespace engine
