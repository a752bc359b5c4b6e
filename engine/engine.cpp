/*
 * Holds the process's single engine: it builds the services, drives them frame by frame and passes
 * application events to components and systems. A frame applies pending scene changes, runs
 * starts, updates, delayed calls and routines, then overlays, and flushes destroyed objects last.
 * Component and system hooks run guarded, and components are held weakly and checked again before
 * each call, because any hook may destroy or disable others.
 */
#include "engine/engine.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/io/archive_manager.h"
#include "engine/io/packaged_assets.h"
#include "engine/io/preference_store.h"
#include "engine/reflect/type_registry.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/native_messages.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_tree.h"

namespace engine {

namespace {
Engine* current_engine = nullptr;

// The per-frame hooks of every component: guarded like every callback, with
// the log text built only when one throws.
// The frame passes read these for every component: the pool is fetched once
// a pass, and the checks use the inline accessors.
Component* live(const ObjectPool& pool, const Weak<Component>& weak) {
    return static_cast<Component*>(pool.resolve(weak.id()));
}

bool runs(const Component& c) {
    // A component whose start has not been run yet gets no update or overlay.
    return c.started() && c.enabled() && c.node().active_in_hierarchy() && !c.destroy_pending();
}

template <class Fn>
void call_hook(Component& c, const char* hook, Fn&& fn) {
    guarded_lazy([&] { return c.type_name() + "." + hook; }, std::forward<Fn>(fn));
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (current_engine) throw std::logic_error("only one engine at a time");
    // Claimed before the services are built, so current() already answers inside their
    // constructors.
    current_engine = this;
    try {
        Log::instance().set_dev(options_.dev);
        // Empty paths are filled in first; the services below are built from them.
        if (options_.paths.app_dir.empty()) options_.paths.app_dir = AppPaths::default_app_dir();
        if (options_.paths.data_root.empty()) options_.paths.data_root = AppPaths::default_data_root();
        if (options_.paths.data_root.empty())
            throw std::invalid_argument("no data folder: neither XDG_DATA_HOME nor HOME is set");
        scheduler_ = std::make_unique<Scheduler>(time_);
        tree_ = std::make_unique<SceneTree>();
        native_ = std::make_unique<NativeMessages>();
        archives_ = std::make_unique<ArchiveManager>(options_.paths.app_dir);
        packaged_ = std::make_unique<PackagedAssets>(options_.paths.packaged_assets());
        prefs_ = std::make_unique<PreferenceStore>(options_.paths.preferences_file());
        scenes_ = std::make_unique<SceneManager>(*this, options_.paths.app_dir / "scenes");
    } catch (...) {
        // A failed start must not leave the slot taken for the next engine.
        current_engine = nullptr;
        throw;
    }
}

Engine::~Engine() {
    // The order matters: the tree goes while the systems and the emptied scheduler still exist,
    // and current() answers until the end of this body. Members not reset here are destroyed after
    // it, when current() throws.
    scenes_.reset();
    scheduler_->clear();
    tree_.reset();
    systems_.clear();
    scheduler_.reset();
    current_engine = nullptr;
}

Engine& Engine::current() {
    if (!current_engine) throw std::logic_error("no engine");
    return *current_engine;
}

bool Engine::has_current() { return current_engine != nullptr; }

void Engine::step(double unscaled_dt) {
    const auto started = std::chrono::steady_clock::now();
    // Sampled before the frame and again at its end, so a wait that finishes or begins during the
    // frame is still paced.
    bool awaited = pace_while_awaiting_ && awaits_outside();
    time_.begin_frame(unscaled_dt);
    scenes_->apply_pending();
    native_->deliver(*tree_);
    archives_->pre_update();
    for_each_system("pre_update", &System::pre_update);

    // One ordered snapshot of the components with per-frame hooks serves the
    // update and overlay passes; each call checks that its component is
    // still live and active.
    // Starts come from the queue: what is enabled during the pass (by
    // another component's start included) waits for the next frame.
    auto hooks = tree_->frame_hooks();
    tree_->take_start_queue(starting_);
    for (auto& weak : starting_) {
        Component* c = weak.get();
        if (!c) continue;
        // Cleared before the checks, so a component skipped below does not stay marked as queued.
        c->start_queued_ = false;
        if (c->started() || !c->awoken() || !c->is_active_and_enabled() || c->destroy_pending()) continue;
        // Set before the call: a start that throws is not tried again, and the component still
        // gets its updates.
        c->started_ = true;
        call_hook(*c, "start", [c] { c->start(); });
    }
    starting_.clear();
    const ObjectPool& pool = ObjectPool::instance();
    for (auto& weak : *hooks) {
        Component* c = live(pool, weak);
        // Asked at the moment of the call, so an update that disables or destroys a later
        // component stops that one's update in this same frame.
        if (!c || !c->has_update() || !runs(*c)) continue;
        call_hook(*c, "update", [c] { c->update(); });
    }

    // Delayed calls and resumed routines see the state left by all of this frame's updates.
    scheduler_->run_delayed_calls();
    scheduler_->resume_after_update();
    for_each_system("post_update", &System::post_update);

    overlay_.clear();
    for (auto& weak : *hooks) {
        Component* c = live(pool, weak);
        if (!c || !c->has_overlay() || !runs(*c)) continue;
        call_hook(*c, "on_overlay", [this, c] { c->on_overlay(overlay_); });
    }
    scheduler_->resume_end_of_frame();
    for_each_system("end_frame", &System::end_frame);

    // Objects marked for destruction stay until here, after the last hook; destroy_pending() keeps
    // them out of the passes meanwhile.
    tree_->flush_destroyed();
    scheduler_->collect();

    // With unscaled_dt 0.02 and 0.005 s of work, this sleeps about 0.015 s; a frame that took
    // longer does not sleep.
    if (awaited || (pace_while_awaiting_ && awaits_outside()))
        std::this_thread::sleep_until(started + std::chrono::duration<double>(unscaled_dt));
}

bool Engine::awaits_outside() const {
    for (auto& s : systems_)
        if (s->awaits_outside()) return true;
    return false;
}

size_t Engine::next_system_slot() {
    // One counter for the process, so a slot number is not handed out twice, even to a later
    // engine.
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::remember_system(size_t slot, void* system) const {
    // Slot 5 in a cache of 2 grows it to 6, with entries 2 to 4 left at their defaults.
    if (slot >= system_cache_.size()) system_cache_.resize(slot + 1);
    system_cache_[slot] = {system, true};
}

void Engine::step_frames(int frames, double unscaled_dt) {
    // A quit asked for during a frame lets that frame finish and stops the next.
    for (int i = 0; i < frames && !quit_requested_; ++i) step(unscaled_dt);
}

void Engine::for_each_system(const char* what, void (System::*hook)()) {
    // By index: a system may add another on first use while this runs.
    for (size_t i = 0; i < systems_.size(); ++i) {
        // The raw pointer stays good if the hook adds a system and the list reallocates, as the
        // list holds owning pointers. The size is read again each round, so the added system is
        // reached too.
        System* system = systems_[i].get();
        guarded_lazy([what] { return std::string("system ") + what; }, [&] { (system->*hook)(); });
    }
}

// Reaches awoken components even when they are disabled or not yet started, unlike the frame
// passes.
template <class Fn>
void Engine::notify_all(const char* what, Fn fn) {
    for (auto& weak : tree_->ordered_components(true)) {
        Component* c = weak.get();
        if (!c || !c->awoken() || c->destroy_pending()) continue;
        guarded(c->type_name() + "." + what, [&] { fn(*c); });
    }
}

void Engine::application_pause(bool paused) {
    notify_all("on_application_pause", [paused](Component& c) { c.on_application_pause(paused); });
}

void Engine::application_focus(bool focused) {
    notify_all("on_application_focus", [focused](Component& c) { c.on_application_focus(focused); });
}

// Time passes between the two halves without a step, and the return mirrors the departure: focus
// comes back before the pause ends.
void Engine::background(double seconds) {
    application_pause(true);
    application_focus(false);
    time_.pass_real_time(seconds);
    application_focus(true);
    application_pause(false);
}

void Engine::report_fatal(const std::string& message) {
    log_error(message);
    // Only the first message is kept; later ones are just logged.
    if (fatal_message_.empty()) fatal_message_ = message;
}

void Engine::quit() {
    if (!quit_notified_) {
        // Set before the hooks run, so a hook that calls quit() itself does not start a second
        // round.
        quit_notified_ = true;
        notify_all("on_application_quit", [](Component& c) { c.on_application_quit(); });
        for_each_system("application_quit", &System::application_quit);
        // Saved after the hooks, so preferences they change are included.
        prefs_->save();
    }
    quit_requested_ = true;
}

void Engine::scene_unloaded() {
    scheduler_->collect();
    for_each_system("scene_unloaded", &System::scene_unloaded);
}

}  // namespace engine
