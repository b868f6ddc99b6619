#pragma once
// One entry of the audio settings' clip tables: a named clip, whether it loops, and the kind of
// sound it is. Three kinds: a named sound (SFXGameAudio), a music track (MusicGameAudio) and a
// level effect (SFXEffectAudio). Each answers the getters of its own kind; asking another
// kind's getter is a programming slip, logged as "Can't call ... here!", and answers the
// first member of that enumeration.
#include "game/core/types/BGMType.h"
#include "game/ui/audio/AudioType.h"
#include "game/ui/audio/MusicAudioType.h"
#include "game/ui/audio/SFXAudioType.h"
#include "game/ui/audio/SFXEffectType.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace kuvo {

class GameAudioClip {
public:
    virtual ~GameAudioClip() = default;

    std::string audioName;
    std::string clipFile;                          // authored: the sound file, relative to the content folder
    std::shared_ptr<engine::AudioClip> audioClip;  // loaded from clipFile; null when missing or unreadable
    bool isLoop = false;

    virtual AudioType GetAudioType() const = 0;
    virtual SFXAudioType GetSFXType() const { return Misuse<SFXAudioType>("SFXAudioType"); }
    virtual SFXEffectType GetSFXEffectType() const { return Misuse<SFXEffectType>("SFXEffectType"); }
    virtual MusicAudioType GetMusicAudioType() const { return Misuse<MusicAudioType>("MusicAudioType"); }

protected:
    GameAudioClip() = default;
    GameAudioClip(const GameAudioClip&) = default;
    GameAudioClip& operator=(const GameAudioClip&) = default;

    template <typename E> static E Misuse(std::string_view what) {
        LogMisuse(what);
        return E{};
    }
    static void LogMisuse(std::string_view what);
};

class SFXGameAudio final : public GameAudioClip {
public:
    AudioType audioType = AudioType::SFX;
    SFXAudioType sfxAudioType = SFXAudioType::Click;

    AudioType GetAudioType() const override { return audioType; }
    SFXAudioType GetSFXType() const override { return sfxAudioType; }
};

class MusicGameAudio final : public GameAudioClip {
public:
    AudioType audioType = AudioType::Music;
    MusicAudioType musicAudioType = MusicAudioType::MenuMusic;
    BGMType bgmType = BGMType::Menu;

    AudioType GetAudioType() const override { return audioType; }
    MusicAudioType GetMusicAudioType() const override { return musicAudioType; }
};

class SFXEffectAudio final : public GameAudioClip {
public:
    AudioType audioType = AudioType::SFX;
    SFXEffectType EffectType = SFXEffectType::EatEffect;

    AudioType GetAudioType() const override { return audioType; }
    SFXEffectType GetSFXEffectType() const override { return EffectType; }
};

}  // namespace kuvo
