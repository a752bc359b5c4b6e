#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/io/paths.h"
#include "engine/scene/overlay.h"

namespace engine {

class SceneTree;
class Scheduler;
class SceneManager;
class NativeMessages;
class ArchiveManager;
class PackagedAssets;
class PreferenceStore;
class Component;

// A part of the engine that takes part in the frame loop (input, tweens,
// audio, sprites, the renderer). Systems run in the order they were added.
class System {
public:
    virtual ~System() = default;
    virtual void pre_update() {}   // before the start and update phases
    virtual void post_update() {}  // after updates, routines and delayed calls
    virtual void end_frame() {}    // after the overlay pass and end-of-frame waits
    virtual void scene_unloaded() {}
    virtual void application_quit() {}
    // Something outside the process is being waited for (a network request
    // in flight): a paced loop then lets real time pass with its frames.
    virtual bool awaits_outside() const { return false; }
};

struct EngineOptions {
    AppPaths paths;
    bool headless = true;
    bool dev = false;
};

// The engine: clocks, the scene tree and its scenes, the scheduler, assets,
// files and preferences, and the frame loop. One at a time; components reach
// it through current().
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool has_current();

    const EngineOptions& options() const { return options_; }
    const AppPaths& paths() const { return options_.paths; }
    Time& time() { return time_; }
    SceneTree& tree() { return *tree_; }
    Scheduler& scheduler() { return *scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    NativeMessages& native_messages() { return *native_; }
    ArchiveManager& archives() { return *archives_; }
    PackagedAssets& packaged_assets() { return *packaged_; }
    PreferenceStore& prefs() { return *prefs_; }
    OverlayPainter& overlay() { return overlay_; }

    template <class T>
    T& add_system(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        system_cache_.clear();
        return ref;
    }
    // The first system that is a T. Looked up once per type, then cached
    // until a system is added.
    template <class T>
    T* system() const {
        const size_t slot = system_slot<T>();
        if (slot < system_cache_.size() && system_cache_[slot].known) return static_cast<T*>(system_cache_[slot].system);
        T* found = nullptr;
        for (auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        remember_system(slot, found);
        return found;
    }

    // One frame of `unscaled_dt` seconds. With pacing on, a frame in which
    // a system awaits something outside takes at least that long on the
    // machine's clock; any other frame returns at once.
    void step(double unscaled_dt);
    void pace_while_awaiting(bool on) { pace_while_awaiting_ = on; }
    bool awaits_outside() const;
    void step_frames(int frames, double unscaled_dt = 1.0 / 60);

    // Application notices. Going to the background is pause(true) then
    // focus(false); coming back is focus(true) then pause(false).
    void application_pause(bool paused);
    void application_focus(bool focused);
    // Time passes while away: real time and the wall clock, no frames.
    void background(double seconds);
    // Runs the quit notices (once) and marks the loop as finished.
    void quit();
    bool quit_requested() const { return quit_requested_; }

    // The game cannot go on (a boot that found no way to start): the message
    // is logged as an error and kept for the front-ends; a headless run ends
    // with it and a non-zero status. The first report stands.
    void report_fatal(const std::string& message);
    const std::string& fatal_message() const { return fatal_message_; }

    // Called by the scene manager around a scene switch.
    void scene_unloaded();

private:
    struct CachedSystem {
        void* system = nullptr;
        bool known = false;
    };
    static size_t next_system_slot();
    template <class T>
    static size_t system_slot() {
        static const size_t slot = next_system_slot();
        return slot;
    }
    void remember_system(size_t slot, void* system) const;

    template <class Fn>
    void notify_all(const char* what, Fn fn);
    void for_each_system(const char* what, void (System::*hook)());

    EngineOptions options_;
    Time time_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SceneTree> tree_;
    std::unique_ptr<NativeMessages> native_;
    std::unique_ptr<ArchiveManager> archives_;
    std::unique_ptr<PackagedAssets> packaged_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<System>> systems_;
    mutable std::vector<CachedSystem> system_cache_;  // by system_slot<T>()
    OverlayPainter overlay_;
    std::vector<Weak<Component>> starting_;  // this frame's start pass
    bool quit_requested_ = false;
    bool quit_notified_ = false;
    bool pace_while_awaiting_ = false;
    std::string fatal_message_;
};

}  // namespace engine
