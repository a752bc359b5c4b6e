#pragma once
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "game/flow/singleton.h"
#include "game/flow/sound_volume.h"

// Plays the game's music and sound effects by clip name: one looping music
// track with fades, and up to fifteen effects at once, started at most one a
// frame in request order. Created once and kept for the whole run; its clips
// come from the archives "bgm" and "se".
class SoundManager : public Singleton<SoundManager> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr int SE_CHANNEL_NUM = 15;

    static void bind(engine::ClassBinder<SoundManager>& b);

    void awake() override;
    void start() override;
    void update() override;

    bool playBGM(const std::string& name);
    void playFadeBGM(const std::string& name, double fadeSec);
    void stopBGM();
    void stopFadeBGM(double fadeSec);
    void rePlayBGM();
    void SetBGMClip(float v);
    void playSE(const std::string& name, int loopCount = 0);
    void stopSE(const std::string& name);
    void stopSEAll();
    void MuteOn();
    void MuteOff();
    void setDefaultVolumeSE(const std::string& name, float v);
    void setDefaultVolumeBGM(const std::string& name, float v);
    void setDefaultLoopCountSE(const std::string& name, int n);
    void loadBGM(const std::string& archive);
    void loadSE(const std::string& archive);
    bool isLoaded(const std::string& archive) const;

    // The sources, for the audio layer's pause and for tests.
    engine::AudioSource* getBgmSource() const { return bgmSource.get(); }
    engine::AudioSource* getSeSource(int index) const { return seSources.at(index).get(); }
    const std::deque<std::string>& getSeRequestQueue() const { return seRequestQueue; }
    bool getIsPause() const { return isPause; }

    SoundVolume volumeSE;
    SoundVolume volumeBGM;
    std::map<std::string, float> __normalizeDic;
    std::map<std::string, int> loopCountSettingDic;
    std::map<std::string, int> countDic;

private:
    enum class Kind { Music, Effects };

    engine::Routine loading();
    engine::Routine loadArchive(std::string archive, Kind kind);
    engine::Routine retryBGM(std::string name);
    void registerClips(Kind kind, const std::vector<Clip>& clips);
    void addFactor(const std::string& name);
    void rebuildFactors();
    void updateMusic();
    void updateEffects();
    void play(const Clip& clip);
    void resume();
    // Both archives have finished loading (or failed to), so a clip name
    // that is not registered now never will be.
    bool archivesSettled() const;

    engine::Weak<engine::AudioSource> bgmSource;
    std::array<engine::Weak<engine::AudioSource>, SE_CHANNEL_NUM> seSources;
    std::deque<std::string> seRequestQueue;
    bool isAwaken = false;
    std::string lastBgm;
    std::vector<std::string> loadingArchives;
    std::vector<std::string> loadedArchives;
    std::vector<Clip> seClips;
    std::vector<Clip> bgmClips;
    std::map<std::string, Clip> bgmDic;
    std::map<std::string, Clip> seDic;

public:
    bool IsFade = false;
    double FadeInSeconds = 1.0;
    bool IsFadePlaying = false;
    bool IsFadeStopping = false;
    double FadeOutSeconds = 1.0;
    double FadeDeltaTime = 0;

private:
    int bgmIndex = 0;
    int seIndex = 0;
    float bgmClipVol = 1;
    bool isPause = false;
    std::vector<engine::Weak<engine::AudioSource>> pauseList;
    bool _fukkiAction = false;
};
