/*
 * Loads clips from sound archives into name tables, then drives one looping music source and a
 * fixed set of effect sources from update. Music requests act at once or wait in a routine until
 * their clip is registered, while effect requests go through a queue. Music volume is worked out
 * again in each update from the music setting, the clip's factor and a running fade, so the fade
 * operations only store state. awake has to add the sources and start has to set isAwaken before
 * music can play. A pause collects the sources it paused in pauseList, and an update after its end
 * resumes them.
 */
#include "game/flow/sound_manager.h"

#include <algorithm>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/scene/scene_tree.h"
#include "game/flow/sound_volume_preset.h"

namespace {

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Elapsed time over the length of a fade; a fade of no length is complete.
double progress(double elapsed, double length) { return length > 0 ? elapsed / length : 1.0; }

double frameTime() { return engine::Engine::current().time().delta_time(); }

}  // namespace

void SoundManager::bind(engine::ClassBinder<SoundManager>& b) {
    b.method("playBGM", &SoundManager::playBGM)
        .method("stopBGM", &SoundManager::stopBGM)
        .method("rePlayBGM", &SoundManager::rePlayBGM)
        .method("stopSE", &SoundManager::stopSE)
        .method("stopSEAll", &SoundManager::stopSEAll)
        .method("MuteOn", &SoundManager::MuteOn)
        .method("MuteOff", &SoundManager::MuteOff);
}

void SoundManager::awake() {
    // Instance gives the manager already in use, so a second one removes itself. The return
    // matters: without it the copy would go on to add sources of its own.
    if (Instance() != this) {
        node().destroy();
        return;
    }
    // A manager placed in a scene has not gone through the creating branch of Instance, so it has
    // to be kept across scene loads here.
    node().tree().keep(&node());
    bgmSource = node().add_component<engine::AudioSource>();
    bgmSource->set_loop(true);
    for (auto& source : seSources) source = node().add_component<engine::AudioSource>();
    __normalizeDic.clear();
}

void SoundManager::start() {
    // From here on playBGM may use bgmSource, which awake has added; earlier requests wait in
    // retryBGM.
    isAwaken = true;
    VolumePreset::init();
    start_routine(loading());
}

// The two loads run in routines of their own, so the end of this one does not mean that the clips
// are there; archivesSettled tells that.
engine::Routine SoundManager::loading() {
    loadBGM("bgm");
    loadSE("se");
    co_await engine::WaitNextFrame{};
    co_await engine::WaitNextFrame{};
}

void SoundManager::loadBGM(const std::string& archive) {
    // A name sits in loadingArchives until its clips arrive and in loadedArchives afterwards, so
    // asking again, as Title::titleMusic does for "bgm", starts no second load.
    if (contains(loadingArchives, archive) || contains(loadedArchives, archive)) return;
    loadingArchives.push_back(archive);
    start_routine(loadArchive(archive, Kind::Music));
}

void SoundManager::loadSE(const std::string& archive) {
    // The two lists are shared with loadBGM, so one archive name is loaded either as music or as
    // effects, whichever is asked for first.
    if (contains(loadingArchives, archive) || contains(loadedArchives, archive)) return;
    loadingArchives.push_back(archive);
    start_routine(loadArchive(archive, Kind::Effects));
}

bool SoundManager::isLoaded(const std::string& archive) const { return contains(loadedArchives, archive); }

// An archive that cannot be opened counts as loaded with no clips: it is not
// tried again, and the names it would have held are refused.
engine::Routine SoundManager::loadArchive(std::string archive, Kind kind) {
    struct Result {
        bool done = false;
        bool ok = false;
        std::vector<Clip> clips;
    };
    // The callback holds its own reference, so a load that ends after this routine has been
    // dropped still writes to live memory.
    auto result = std::make_shared<Result>();
    if (auto* audio = engine::Engine::current().system<engine::Audio>()) {
        audio->load_archive_async(archive, [result](bool ok, std::vector<Clip> clips) {
            result->ok = ok;
            result->clips = std::move(clips);
            result->done = true;
        });
    } else {
        // Without an audio system there is nothing to wait for: ok stays false and the archive
        // takes the failure path below.
        result->done = true;
    }
    Result* pending = result.get();  // kept alive by this frame while suspended
    co_await engine::WaitUntil{[pending] { return pending->done; }};
    // Nothing suspends from here to the end, so other routines see the archive either as still
    // loading or as loaded with its clips registered.
    std::erase(loadingArchives, archive);
    if (!result->ok) engine::log_error("SoundManager: the sound archive \"" + archive + "\" could not be opened");
    registerClips(kind, result->clips);
    loadedArchives.push_back(archive);
}

// The clips must not be null, as their names are read without a test. When two clips share a name,
// the later one takes the dictionary entry and both stay in the vector.
void SoundManager::registerClips(Kind kind, const std::vector<Clip>& clips) {
    for (const Clip& clip : clips) {
        const std::string& name = clip->name();
        if (kind == Kind::Music) {
            bgmClips.push_back(clip);
            bgmDic[name] = clip;
        } else {
            seClips.push_back(clip);
            loopCountSettingDic[name] = 1;
            seDic[name] = clip;
        }
        addFactor(name);
    }
}

// An existing factor is kept, so a volume set before the clip arrived survives the load. Music and
// effects share the table: a name used by both has a single factor.
void SoundManager::addFactor(const std::string& name) {
    if (__normalizeDic.contains(name)) {
        engine::log(name + "追加済み");
        return;
    }
    __normalizeDic[name] = 1;
}

// Starts from an empty table, so factors set by hand go back to 1 as well.
void SoundManager::rebuildFactors() {
    __normalizeDic.clear();
    for (const Clip& clip : seClips) __normalizeDic.try_emplace(clip->name(), 1.f);
    for (const Clip& clip : bgmClips) __normalizeDic.try_emplace(clip->name(), 1.f);
    VolumePreset::init();
}

bool SoundManager::archivesSettled() const { return isLoaded("bgm") && isLoaded("se"); }

// True means that the track was started or that a retry now waits for it; before start, for
// example, the result is true although nothing plays yet. False means that the call changed
// nothing.
bool SoundManager::playBGM(const std::string& name) {
    if (name.empty()) return false;
    if (!isAwaken || !bgmDic.contains(name)) {
        if (isAwaken && archivesSettled()) {
            engine::log_error("SoundManager: no music named \"" + name + "\" in the sound archives");
            return false;
        }
        // Each early request gets its own routine. When several wait, each plays its track once it
        // is registered, and whichever runs last stays.
        start_routine(retryBGM(name));
        return true;
    }
    const Clip& clip = bgmDic.at(name);
    // Clips are compared by pointer. Asking for the track already set neither restarts it nor
    // touches a fade.
    if (!clip || bgmSource->clip() == clip) return false;
    // A fade-out meant for the old track has to end here, or updateMusic would lower the new one
    // and then stop it.
    if (IsFadeStopping) {
        IsFadeStopping = false;
        FadeDeltaTime = FadeOutSeconds;
    }
    if (bgmSource->clip()) bgmSource->stop();
    lastBgm = name;
    bgmSource->set_clip(clip);
    bgmSource->set_loop(true);
    bgmSource->play();
    // A track requested during a pause is set up and held at once; being in pauseList, it is
    // released by resume with the others.
    if (isPause) {
        bgmSource->pause();
        pauseList.push_back(bgmSource);
    }
    // Drops the factor that SetBGMClip may have given the previous track.
    bgmClipVol = 1;
    return true;
}

// Waits for the manager to start and the clip to be registered. A name that
// no archive holds is given up, with one line, once both archives are in.
engine::Routine SoundManager::retryBGM(std::string name) {
    while (true) {
        if (isAwaken && bgmDic.contains(name)) {
            // Both conditions for playing are met now, so this call cannot start another retry.
            playBGM(name);
            co_return;
        }
        if (isAwaken && archivesSettled()) {
            engine::log_error("SoundManager: no music named \"" + name + "\" in the sound archives");
            co_return;
        }
        engine::log("_playBGM()");
        co_await engine::WaitNextFrame{};
    }
}

// The fade is also armed when playBGM has only begun a retry. While the source has no clip
// updateMusic does not advance the fade time, so the fade then begins with the track's arrival.
void SoundManager::playFadeBGM(const std::string& name, double fadeSec) {
    if (!playBGM(name)) return;
    FadeDeltaTime = 0;
    FadeInSeconds = fadeSec;
    IsFadePlaying = true;
    IsFadeStopping = false;
}

// Clearing the clip lets playBGM accept the same track again; lastBgm is kept for rePlayBGM.
void SoundManager::stopBGM() {
    if (!isAwaken || !bgmSource->clip()) return;
    bgmSource->stop();
    bgmSource->set_clip(nullptr);
}

// Only arms the fade: updateMusic lowers the volume and calls stopBGM at the end. IsFadePlaying
// has to be cleared because updateMusic tests it first.
void SoundManager::stopFadeBGM(double fadeSec) {
    if (!isAwaken || !bgmSource->clip()) return;
    FadeDeltaTime = 0;
    FadeOutSeconds = fadeSec;
    IsFadePlaying = false;
    IsFadeStopping = true;
}

// Before the first track lastBgm is empty, which playBGM refuses.
void SoundManager::rePlayBGM() { playBGM(lastBgm); }

// A value outside 0 to 1 is ignored, not clamped. The factor counts only while no fade runs, as
// the fade branches of updateMusic leave it out.
void SoundManager::SetBGMClip(float v) {
    if (!isAwaken || !bgmSource->clip() || v < 0 || v > 1) return;
    bgmClipVol = v;
}

// Every effect plays once: the repeat table is never filled in this game.
void SoundManager::playSE(const std::string& name, int) {
    // A name waits at most once: three requests for one effect before the next update give one
    // sound. Unknown names are accepted here and dropped in update.
    if (std::find(seRequestQueue.begin(), seRequestQueue.end(), name) != seRequestQueue.end()) return;
    seRequestQueue.push_back(name);
}

void SoundManager::stopSE(const std::string& name) {
    if (!isAwaken) return;
    for (auto& weak : seSources) {
        engine::AudioSource* source = weak.get();
        if (source && source->clip_name() == name && source->clip()) {
            source->stop();
            source->set_clip(nullptr);
        }
    }
    // A request still in the queue has to go too, or the effect would start on a later frame.
    std::erase(seRequestQueue, name);
}

void SoundManager::stopSEAll() {
    if (!isAwaken) return;
    seRequestQueue.clear();
    for (auto& weak : seSources) {
        if (engine::AudioSource* source = weak.get()) {
            source->stop();
            source->set_clip(nullptr);
        }
    }
}

// Negative values are stored as 0 and there is no upper limit: -0.5 becomes 0, while 1.5 stays
// 1.5. Calls before start are ignored.
void SoundManager::setDefaultVolumeSE(const std::string& name, float v) {
    if (isAwaken) __normalizeDic[name] = v <= 0 ? 0 : v;
}

void SoundManager::setDefaultVolumeBGM(const std::string& name, float v) {
    if (isAwaken) __normalizeDic[name] = v <= 0 ? 0 : v;
}

void SoundManager::setDefaultLoopCountSE(const std::string& name, int n) { loopCountSettingDic[name] = n; }

void SoundManager::update() {
    updateMusic();
    updateEffects();
    // Comes after updateEffects, so a source just restarted for a repeat is not taken for a new
    // effect. During a pause the requests stay queued.
    if (!seRequestQueue.empty() && !isPause) {
        std::string name = seRequestQueue.front();
        seRequestQueue.pop_front();
        // The request has already left the queue, so an effect that finds no stopped source is
        // dropped, not delayed.
        if (auto it = seDic.find(name); it != seDic.end()) play(it->second);
    }
    // MuteOff only raises this flag; the sources are released here, after this frame's mute and
    // volume values have been set.
    if (_fukkiAction) {
        _fukkiAction = false;
        resume();
    }
}

void SoundManager::updateMusic() {
    engine::AudioSource* source = bgmSource.get();
    if (!source) return;
    source->set_mute(volumeBGM.mute);
    if (!source->clip()) return;
    auto factor = __normalizeDic.find(source->clip_name());
    // The table is public and may have lost the entry. The volume is then left alone until the
    // next update, which finds the rebuilt factor.
    if (factor == __normalizeDic.end()) {
        rebuildFactors();
        return;
    }
    const double f = factor->second;
    if (IsFadePlaying) {
        FadeDeltaTime += frameTime();
        if (engine::Time::due(FadeDeltaTime, FadeInSeconds)) {
            // Holding the time at the length makes the last step reach exactly the full volume,
            // even after a long frame.
            FadeDeltaTime = FadeInSeconds;
            IsFadePlaying = false;
        }
        // With vol 0.2, factor 1 and 1 second of a 4 second fade gone, this gives 0.2 * 1 * 0.25 =
        // 0.05; a fade-out at the same point gives 0.2 * 0.75 = 0.15.
        source->set_volume(static_cast<float>(volumeBGM.vol * f * progress(FadeDeltaTime, FadeInSeconds)));
    } else if (IsFadeStopping) {
        FadeDeltaTime += frameTime();
        if (engine::Time::due(FadeDeltaTime, FadeOutSeconds)) {
            FadeDeltaTime = FadeOutSeconds;
            IsFadeStopping = false;
            stopBGM();
            return;
        }
        source->set_volume(static_cast<float>(volumeBGM.vol * f * (1 - progress(FadeDeltaTime, FadeOutSeconds))));
    } else {
        source->set_volume(static_cast<float>(volumeBGM.vol * f * bgmClipVol));
    }
}

void SoundManager::updateEffects() {
    for (auto& weak : seSources) {
        engine::AudioSource* source = weak.get();
        if (!source) continue;
        source->set_mute(volumeSE.mute);
        if (source->clip() && !isPause) {
            auto factor = __normalizeDic.find(source->clip_name());
            // An effect without a factor is silent, whereas for music the table is rebuilt.
            float f = factor == __normalizeDic.end() ? 0.f : factor->second;
            source->set_volume(f * volumeSE.vol);
        }
        if (!source->clip() || source->state() != engine::AudioSource::State::Stopped) continue;
        auto count = countDic.find(source->clip_name());
        // With no repeat entry the finished effect keeps its clip; play looks only at the state,
        // so the source can still be reused.
        if (count == countDic.end()) continue;
        // The count holds the repeats still to come: with 2, the effect starts twice more and its
        // third stop clears the source.
        if (count->second > 0) {
            source->play();
            --count->second;
        } else {
            source->stop();
            source->set_clip(nullptr);
        }
    }
}

// A paused source still holds its effect until the resume, so only a
// stopped one is free for a new effect.
void SoundManager::play(const Clip& clip) {
    for (auto& weak : seSources) {
        engine::AudioSource* source = weak.get();
        if (!source || source->state() != engine::AudioSource::State::Stopped) continue;
        source->set_clip(clip);
        source->play();
        return;
    }
}

void SoundManager::MuteOn() {
    engine::log("SoundManager.chudan?");
    if (isPause) return;
    engine::log("SoundManager.中断処理します");
    isPause = true;
    // Only a source that is sounding is collected, so the resume does not reach music that had
    // already stopped.
    if (bgmSource && bgmSource->is_playing()) {
        bgmSource->pause();
        pauseList.push_back(bgmSource);
    }
    for (auto& weak : seSources) {
        engine::AudioSource* source = weak.get();
        if (source && source->clip() && source->is_playing()) {
            source->pause();
            pauseList.push_back(weak);
        }
    }
    engine::log("停止したサウンド数" + std::to_string(pauseList.size()));
    // Cancels a resume that no update has carried out yet. Its sources are still paused and still
    // in pauseList, so they wait for the next MuteOff.
    _fukkiAction = false;
}

void SoundManager::MuteOff() {
    engine::log("SoundManager.fukki?");
    if (!isPause) return;
    engine::log("SoundManager.復帰処理します");
    isPause = false;
    _fukkiAction = true;
}

void SoundManager::resume() {
    for (auto& weak : pauseList) {
        engine::AudioSource* source = weak.get();
        // The list holds weak handles, and a source may have gone during the pause.
        if (!source) continue;
        source->unpause();
        engine::log("サウンドのネーム" + source->node().name());
    }
    pauseList.clear();
}
