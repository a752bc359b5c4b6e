/*
 * Turns sprite keys into shared Sprite objects, using one archive whose members are sorted into
 * listed keys, captions and pictures. Both get and the queued loads go through resolve, which has
 * the catalogue read on first need and caches what it finds. get answers at once; load_async only
 * queues a request, and pre_update delivers it later. While hold_ is set, requests gather in held_
 * instead, until release or release_all delivers them.
 */
#include "engine/render/sprite_store.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/io/archive_manager.h"
#include "engine/render/image_codec.h"

namespace engine {

namespace {

constexpr const char* catalogue_member = "sprites.txt";
constexpr const char* captions_member = "captions.tsv";

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "walls/a.png" → "walls/a"; empty for a member that is not a picture.
std::string key_of_picture(const std::string& member) {
    // Only the extension is compared without case; the key keeps the member's own spelling, so
    // "Walls/A.PNG" gives "Walls/A". A member named just ".png" gives no key.
    std::string l = lower(member);
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        std::string e = ext;
        if (l.size() > e.size() && l.compare(l.size() - e.size(), e.size(), e) == 0)
            return member.substr(0, member.size() - e.size());
    }
    return {};
}

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

}  // namespace

SpriteStore::SpriteStore(Engine& engine, std::string archive) : engine_(engine), archive_(std::move(archive)) {}

// The catalogue is read once, on first need, from an archive in the
// application folder (a local file: opening it is quick).
void SpriteStore::open_catalogue() {
    if (catalogue_read_) return;
    // Set before the archive is opened, so a failed open is logged once and not tried again on
    // each lookup.
    catalogue_read_ = true;
    ArchiveManager& archives = engine_.archives();
    if (!archives.open(archive_)) {
        log_error("sprite archive " + archive_ + " cannot be opened: no sprite key resolves");
        return;
    }
    for (const std::string& member : archives.list(archive_)) {
        if (member == catalogue_member) {
            auto bytes = archives.read_bytes(archive_, member);
            if (!bytes) continue;
            std::istringstream lines(std::string(bytes->begin(), bytes->end()));
            for (std::string line; std::getline(lines, line);) {
                std::string key = trimmed(line);
                if (!key.empty() && key[0] != '#') listed_.insert(key);
            }
        } else if (member == captions_member) {
            if (auto bytes = archives.read_bytes(archive_, member))
                read_captions(std::string(bytes->begin(), bytes->end()));
        } else if (std::string key = key_of_picture(member); !key.empty()) {
            // emplace leaves an existing entry alone: with both "a.png" and "a.jpg" in the
            // archive, the one listed first supplies the picture for "a".
            pictures_.emplace(key, member);
        }
    }
    if (listed_.empty() && pictures_.empty()) log_warning("sprite archive " + archive_ + " lists no sprite");
}

// Takes one entry per line, skipping blank lines and those starting with '#'. A malformed line
// costs only itself, and a later line for the same key replaces the earlier one.
void SpriteStore::read_captions(const std::string& text) {
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (trimmed(line).empty() || trimmed(line)[0] == '#') continue;
        size_t tab = line.find('\t');
        // For "door<tab>A door<tab>backdrop", tab is 4 and second is 11, so the caption is the 6
        // characters from position 5. Without a second tab, second is npos and the length becomes
        // huge, which substr cuts to the end of the line.
        size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        std::string key = trimmed(line.substr(0, tab));
        std::string caption = tab == std::string::npos ? "" : trimmed(line.substr(tab + 1, second - tab - 1));
        std::string style = second == std::string::npos ? "" : trimmed(line.substr(second + 1));
        if (key.empty() || caption.empty() || (!style.empty() && style != "backdrop")) {
            log_warning(std::string(captions_member) + " line " + std::to_string(number) +
                        " is not \"key<tab>caption[<tab>backdrop]\": skipped");
            continue;
        }
        captions_[key] = Caption{caption, style == "backdrop"};
    }
}

// True means the key is in the catalogue, not that its picture can be decoded; an unlisted key
// with a broken picture is known here yet resolve returns null for it.
bool SpriteStore::knows(const std::string& key) {
    open_catalogue();
    return listed_.count(key) || pictures_.count(key);
}

// Returns the cached sprite or builds one from the caption, the picture and the listing.
// log_failure silences only the message about an unresolved key; an unreadable picture is logged
// regardless.
std::shared_ptr<const Sprite> SpriteStore::resolve(const std::string& key, bool log_failure) {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    open_catalogue();
    auto sprite = std::make_shared<Sprite>();
    sprite->key = key;
    sprite->placeholder_color = placeholder_color(key);
    if (auto caption = captions_.find(key); caption != captions_.end()) {
        sprite->caption = caption->second.text;
        sprite->backdrop = caption->second.backdrop;
    }
    bool resolved = false;
    if (auto picture = pictures_.find(key); picture != pictures_.end()) {
        auto bytes = engine_.archives().read_bytes(archive_, picture->second);
        std::optional<Texture> texture = bytes ? decode_image(*bytes) : std::nullopt;
        if (texture) {
            sprite->texture = std::make_shared<const Texture>(std::move(*texture));
            resolved = true;
        } else {
            log_error("sprite " + key + ": the picture " + picture->second + " cannot be read");
        }
    }
    // A listed key whose picture is missing (or broken) shows its placeholder.
    if (!resolved && listed_.count(key)) resolved = true;
    if (!resolved) {
        if (log_failure) log_error("sprite key does not resolve: " + key);
        return nullptr;
    }
    // Only successes are cached, so a failing key goes through the lookup again on each request. A
    // placeholder standing in for a broken picture is cached too, and its picture is not tried
    // again.
    cache_[key] = sprite;
    return sprite;
}

// reported_ limits the unresolved-key message to the first failing get of a key, as a caller may
// ask for the same one repeatedly.
std::shared_ptr<const Sprite> SpriteStore::get(const std::string& key) {
    bool first_failure = !reported_.count(key);
    auto sprite = resolve(key, first_failure);
    if (!sprite) reported_.insert(key);
    return sprite;
}

// done is never called from here, even for a cached sprite, so the caller can finish its own setup
// first.
void SpriteStore::load_async(const std::string& key, Done done) {
    (hold_ ? held_ : pending_).push_back(Request{key, std::move(done)});
}

// done receives null when the key does not resolve, so each callback must allow for that.
void SpriteStore::deliver(Request& request) {
    auto sprite = resolve(request.key, true);
    if (request.done) guarded("sprite load " + request.key, [&] { request.done(std::move(sprite)); });
}

bool SpriteStore::release(const std::string& key) {
    // Matching requests leave held_ before any is delivered, since a callback may call load_async
    // and add to held_ during the loop. Several requests for one key are delivered in the order
    // they were made.
    std::vector<Request> ready;
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->key == key) {
            ready.push_back(std::move(*it));
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    for (Request& r : ready) deliver(r);
    return !ready.empty();
}

void SpriteStore::release_all() {
    // Completions may ask for more; those are held in their turn.
    auto ready = std::exchange(held_, {});
    for (Request& r : ready) deliver(r);
}

std::vector<std::string> SpriteStore::held_keys() const {
    std::vector<std::string> keys;
    for (const Request& r : held_) keys.push_back(r.key);
    return keys;
}

void SpriteStore::pre_update() {
    // Emptying pending_ first means a load requested from a callback waits for the next pre_update
    // instead of growing the vector being walked.
    auto ready = std::exchange(pending_, {});
    // Catches requests queued before hold_ was set; they join held_ behind those already there.
    if (hold_) {
        for (Request& r : ready) held_.push_back(std::move(r));
        return;
    }
    for (Request& r : ready) deliver(r);
}

SpriteStore& SpriteStore::instance() { return install_sprites(Engine::current()); }

// Returns the engine's existing store if there is one, so repeated calls share a single cache and
// queue.
SpriteStore& install_sprites(Engine& engine) {
    if (SpriteStore* existing = engine.system<SpriteStore>()) return *existing;
    return engine.add_system(std::make_unique<SpriteStore>(engine));
}

}  // namespace engine
