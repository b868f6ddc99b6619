#pragma once
// Music and sound effects: one music channel and one effect channel (AudioPlay), each routed to
// its group of the mixer. One persistent instance lives in the first scene (CreateIn); every
// operation is static and does nothing, silently, while no instance exists, audio is off, the
// clip is missing or the controller's object is inactive. Effects are also silent while the
// effect volume is 0.05 or lower.
//
// The player's two switches are volumes of 0 or 1 saved in the settings record; they set the
// channels' volumes and the mixer's exposed parameters ("VolumeSoundEfx", "VolumeMusicBG").
// Until a switch is used the mixer keeps the authored group volumes.
//
// Music changes fade: the music dips to silence over 0.5 s, the new track starts (a track that
// already plays goes on) and the music comes back over 0.5 s.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonBehaviour.h"
#include "game/core/types/BGMType.h"
#include "game/ui/audio/AudioPlay.h"
#include "game/ui/audio/AudioSettings.h"
#include "game/ui/audio/GameAudioClip.h"
#include "game/ui/audio/SFXAudioType.h"
#include "game/ui/audio/SFXEffectType.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo {

class AudioController : public engine::PersistentSingleton<AudioController> {
public:
    using SFXGameAudio = kuvo::SFXGameAudio;
    using MusicGameAudio = kuvo::MusicGameAudio;
    using SFXEffectAudio = kuvo::SFXEffectAudio;

    static constexpr std::string_view SFX_VOLUME_PARAMETER = "VolumeSoundEfx";
    static constexpr std::string_view MUSIC_VOLUME_PARAMETER = "VolumeMusicBG";
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr size_t RECENT_EFFECTS = 16;  // effects remembered for the state dump

    // ---- Building ---------------------------------------------------------------------------
    // The controller's object "AudioController" in `scene`, with its channels "Music" and "SFX",
    // its mixer and clip tables from the audio settings of the content folder (a missing or
    // broken file is logged and leaves the tables empty: the game is silent).
    static AudioController& CreateIn(engine::Scene& scene);
    static AudioController& CreateIn(engine::Scene& scene, const AudioSettings& settings,
                                     const std::filesystem::path& contentDir);
    // What the controller waits for before it reads the volumes: the player's records loaded.
    // Unset, the records count as loaded.
    static void SetDataLoadedQuery(std::function<bool()> isDataLoaded);

    // ---- Music --------------------------------------------------------------------------------
    static void PlayMenuMusic();
    static void PlayGameMusic();
    static void ResetGameMusic();  // stops at once, then fades the gameplay track in
    static void PlayBGM(BGMType bGMType);
    static void StopGameMusic();  // at once, without a fade
    // A clip on the music channel without a fade; nothing when that clip already plays.
    static void Play(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop);
    void FadeToMusic(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop);

    // ---- Effects ------------------------------------------------------------------------------
    static void PlaySFX(const std::shared_ptr<engine::AudioClip>& clip);
    static void PlaySFX(SFXAudioType fXAudioType);
    // The first named sound whose audioName, or whose type's name, is `audioName`.
    static void PlaySFX(std::string_view audioName);
    static void PlayEffectSFX(SFXEffectType effectType);
    static void PlayClick();
    static void StopPlayFX();
    // The effect channel of the instance; null without one.
    static AudioPlay* sfxAudioPlay();

    // ---- Switches and volumes -----------------------------------------------------------------
    static void SwitchSoundSFX();
    static void SwitchMusic();
    // Reading returns the settings record's volume (and copies it to SoundSFXVolume /
    // MusicBGVolume); writing saves it and sets the mixer's parameter: -80 dB below 0, else
    // min(v, 1) * 75 - 80 dB for effects and min(v, 1) * 70 - 80 dB for music.
    static float SFXControlVolume();
    static void SetSFXControlVolume(float volume);
    static float MusicControlVolume();
    static void SetMusicControlVolume(float volume);

    // ---- What plays (state dump) --------------------------------------------------------------
    // The audioName of the music channel's clip (its file name when it is in no table); empty
    // when there is none.
    static std::string CurrentMusicName();
    static bool IsMusicPlaying();
    // The names of the last effects that were heard, oldest first.
    static const std::deque<std::string>& RecentEffects() { return recentEffects; }
    // The state dump's "audio" member: {"musicOn", "soundOn", "musicVolume", "sfxVolume",
    // "music" (the track's name, null when none), "musicPlaying", "recentEffects", "mixer":
    // {"VolumeMusicBG", "VolumeSoundEfx"} (dB; null without a controller)}.
    static void RegisterDumpSection();

    // ---- Static state ------------------------------------------------------------------------
    static inline engine::Event<bool> audioPause;  // true pauses, false resumes
    static inline bool isAudioEnable = true;
    static inline float SoundSFXVolume = 1.0f;
    static inline float MusicBGVolume = 1.0f;
    static inline std::optional<MusicGameAudio> MenuMusicAudio;
    static inline std::optional<MusicGameAudio> GamePlayMusicAudio;
    static inline std::map<SFXAudioType, SFXGameAudio> DictSFXAudio;
    static inline std::map<BGMType, MusicGameAudio> DictBGMAudio;
    static inline std::map<SFXEffectType, SFXEffectAudio> DictSFXEffect;
    static inline bool IsMusicOn = true;
    static inline bool IsSoundOn = true;
    static inline bool IsInitialized = false;

    // ---- Authored -----------------------------------------------------------------------------
    std::shared_ptr<engine::AudioMixer> audioMixer;
    engine::Handle<AudioPlay> MusicAudioPlay;
    engine::Handle<AudioPlay> SFXAudioPlay;
    std::vector<SFXGameAudio> ListSFXAudio;
    std::vector<MusicGameAudio> ListMusicAudio;
    std::vector<SFXEffectAudio> ListSFXEffect;
    std::shared_ptr<engine::AudioClip> clickClip;

    void Start() override;

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine InitializeRoutine();
    engine::Routine OnFadeMusic(std::shared_ptr<engine::AudioClip> clip, bool isLoop);
    // Picks the menu and gameplay tracks and fills the lookup tables (first entry of a key wins).
    void SetGameMusic();
    // The track of a music type: its table entry, else the first list entry of that type, else
    // the first list entry; null for an empty list.
    const MusicGameAudio* GetMusicAudioType(BGMType bGMType) const;
    bool IsActive() const;
    static void PlayNamedSFX(const std::shared_ptr<engine::AudioClip>& clip, std::string_view name);
    static void SetMixerVolume(std::string_view parameter, float volume, float range);

    engine::Subscription pauseHook;
    static inline std::function<bool()> dataLoaded;
    static inline std::deque<std::string> recentEffects;
};

}  // namespace kuvo
