/*
 * Creates the audio controller and plays the game's music and sound effects through it. CreateIn
 * builds the mixer, one channel object for music and one for effects, and loads the clips; Start
 * then waits for the saved data, applies the volumes and fills the lookup tables. Tables, volumes
 * and on/off switches are shared by static functions, which find the live controller through
 * Instance. Tracks change in a routine that fades out, swaps the clip and fades back in, while
 * effects end up in PlayNamedSFX, which also remembers the latest names.
 */
#include "game/ui/audio/AudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/driver/StateDump.h"
#include "game/core/content/AssetReader.h"
#include "game/core/save/DataManager.h"

#include <algorithm>
#include <map>

namespace kuvo {

namespace {

SaveLoadSystem::SettingDB& Settings() { return SaveLoadSystem::DataManager::settingDB; }

// One load per file: several table entries may share a sound.
class ClipCache {
public:
    explicit ClipCache(std::filesystem::path dir) : dir(std::move(dir)) {}
    std::shared_ptr<engine::AudioClip> Get(const std::string& file) {
        // An entry without a file gets no clip, and the play functions skip a null clip.
        if (file.empty()) return nullptr;
        // Inserts an empty slot and loads into it just when the name is new. Whatever Load
        // returned stays in the slot, so a file is tried once per cache.
        auto [at, added] = clips.try_emplace(file);
        if (added) at->second = engine::AudioClip::Load((dir / file).string());
        return at->second;
    }

private:
    std::filesystem::path dir;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
};

template <typename Entry> std::vector<Entry> WithClips(const std::vector<Entry>& authored, ClipCache& cache) {
    // Works on a copy, so the authored settings stay as they were. It fits any entry type that has
    // a clipFile and an audioClip.
    std::vector<Entry> loaded = authored;
    for (Entry& entry : loaded) entry.audioClip = cache.Get(entry.clipFile);
    return loaded;
}

AudioPlay& AddChannel(engine::GameObject& root, std::string name, AudioType type, engine::AudioMixerGroup& group) {
    engine::GameObject& channel = root.GetScene().CreateGameObject(std::move(name), &root.GetTransform());
    engine::AudioSource& source = channel.AddComponent<engine::AudioSource>();
    // Routing the source into its group is what lets a mixer parameter change this channel's level
    // without touching the other one.
    source.SetOutputAudioMixerGroup(&group);
    AudioPlay& play = channel.AddComponent<AudioPlay>();
    play.audioType = type;
    return play;
}

// Drops folders and extension: "sounds/pop.ogg" becomes "pop".
std::string FileStem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

// ---- Building ---------------------------------------------------------------------------------

AudioController& AudioController::CreateIn(engine::Scene& scene) {
    const std::filesystem::path contentDir = AssetReader::ContentDirectory();
    std::vector<std::string> problems;
    std::optional<AudioSettings> settings = AudioSettings::Load(contentDir, &problems);
    // Problems are logged but don't stop the game: if no settings could be loaded, the controller
    // is built from default ones.
    for (const std::string& problem : problems) engine::Debug::LogErrorFormat("Error: {}", problem);
    return CreateIn(scene, settings.value_or(AudioSettings{}), contentDir);
}

AudioController& AudioController::CreateIn(engine::Scene& scene, const AudioSettings& settings,
                                           const std::filesystem::path& contentDir) {
    // Checked before anything is created, so a second call adds no mixer or objects; its settings
    // are ignored.
    if (AudioController* existing = Instance()) return *existing;

    auto mixer = std::make_shared<engine::AudioMixer>("GameMixer");
    mixer->GetMaster().SetVolumeDb(settings.MasterVolumeDb);
    engine::AudioMixerGroup& musicGroup = mixer->AddGroup("Music");
    musicGroup.SetVolumeDb(settings.MusicVolumeDb);
    // SetMixerVolume and the state dump reach the groups by these exposed names, so both
    // parameters must be exposed here.
    mixer->ExposeParameter(std::string(MUSIC_VOLUME_PARAMETER), musicGroup);
    engine::AudioMixerGroup& sfxGroup = mixer->AddGroup("SFX");
    sfxGroup.SetVolumeDb(settings.SFXVolumeDb);
    mixer->ExposeParameter(std::string(SFX_VOLUME_PARAMETER), sfxGroup);

    engine::GameObject& root = scene.CreateGameObject("AudioController");
    AudioPlay& music = AddChannel(root, "Music", AudioType::Music, musicGroup);
    AudioPlay& effects = AddChannel(root, "SFX", AudioType::SFX, sfxGroup);

    AudioController& controller = root.AddComponent<AudioController>();
    controller.audioMixer = std::move(mixer);
    controller.MusicAudioPlay = engine::Handle<AudioPlay>(&music);
    controller.SFXAudioPlay = engine::Handle<AudioPlay>(&effects);
    // One cache serves all three lists and the click, so a file they share is loaded once. The
    // cache ends with this function; the clips live on through the entries' shared pointers.
    ClipCache clips(contentDir);
    controller.ListSFXAudio = WithClips(settings.ListSFXAudio, clips);
    controller.ListMusicAudio = WithClips(settings.ListMusicAudio, clips);
    controller.ListSFXEffect = WithClips(settings.ListSFXEffect, clips);
    controller.clickClip = clips.Get(settings.clickClip);
    return controller;
}

// Without a query, InitializeRoutine doesn't wait at all, so this has to be set before the
// controller starts if the saved volumes load late.
void AudioController::SetDataLoadedQuery(std::function<bool()> isDataLoaded) { dataLoaded = std::move(isDataLoaded); }

void AudioController::OnSingletonAwake() {
    PersistentSingleton::OnSingletonAwake();
    // The handle is resolved at each pause and not when the listener is added, so CreateIn may
    // fill it in afterwards and a destroyed channel is skipped.
    pauseHook = audioPause.AddListener(*this, [this](bool isPause) {
        if (AudioPlay* music = MusicAudioPlay.Resolve()) music->PauseSound(isPause);
    });
}

void AudioController::OnSingletonDestroy() {
    // The tables hold this instance's clips; a later controller builds its own.
    IsInitialized = false;
    // Emptying the tables matters because SetGameMusic fills them with try_emplace, which would
    // keep the old controller's entries.
    MenuMusicAudio.reset();
    GamePlayMusicAudio.reset();
    DictSFXAudio.clear();
    DictBGMAudio.clear();
    DictSFXEffect.clear();
    recentEffects.clear();
}

void AudioController::Start() {
    // A duplicate must not run the routine, as it would write the shared volumes and tables a
    // second time.
    if (!IsDuplicate()) StartRoutine(InitializeRoutine());
}

engine::Routine AudioController::InitializeRoutine() {
    co_await engine::WaitUntil([] { return !dataLoaded || dataLoaded(); });
    MusicBGVolume = Settings().MusicVolume;
    SoundSFXVolume = Settings().SFXVolume;
    // Just the full volume counts as on: a saved 0.5 plays but reads as off.
    IsMusicOn = MusicBGVolume == 1.0f;
    IsSoundOn = SoundSFXVolume == 1.0f;
    if (AudioPlay* music = MusicAudioPlay.Resolve()) music->SoundVolumeChange(MusicBGVolume);
    if (AudioPlay* effects = SFXAudioPlay.Resolve()) effects->SoundVolumeChange(SoundSFXVolume);
    IsInitialized = true;
    SetGameMusic();
}

void AudioController::SetGameMusic() {
    MenuMusicAudio.reset();
    // The first menu track in the list wins. If there is none, MenuMusicAudio stays unset and
    // PlayMenuMusic has nothing to play.
    for (const MusicGameAudio& track : ListMusicAudio) {
        if (track.GetMusicAudioType() == MusicAudioType::MenuMusic) {
            MenuMusicAudio = track;
            break;
        }
    }
    GamePlayMusicAudio.reset();
    // Draws from the whole list, menu tracks included. With an empty list the track stays unset,
    // and PlayGameMusic then does nothing.
    if (!ListMusicAudio.empty())
        GamePlayMusicAudio =
            ListMusicAudio[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ListMusicAudio.size())))];
    // try_emplace keeps the first entry of each type, so later duplicates are ignored and calling
    // this again leaves filled tables unchanged.
    for (const SFXGameAudio& clip : ListSFXAudio) DictSFXAudio.try_emplace(clip.sfxAudioType, clip);
    for (const MusicGameAudio& track : ListMusicAudio) DictBGMAudio.try_emplace(track.bgmType, track);
    for (const SFXEffectAudio& clip : ListSFXEffect) DictSFXEffect.try_emplace(clip.EffectType, clip);
}

bool AudioController::IsActive() const { return GetGameObject().IsActiveInHierarchy(); }

// ---- Music ------------------------------------------------------------------------------------

const MusicGameAudio* AudioController::GetMusicAudioType(BGMType bGMType) const {
    if (const auto found = DictBGMAudio.find(bGMType); found != DictBGMAudio.end()) return &found->second;
    // Covers a call made before the tables are filled. A type that no track has falls back to the
    // first track, and null is returned just for an empty list. The pointer refers into the
    // controller's own data, so don't keep it.
    for (const MusicGameAudio& track : ListMusicAudio)
        if (track.bgmType == bGMType) return &track;
    return ListMusicAudio.empty() ? nullptr : &ListMusicAudio.front();
}

void AudioController::PlayMenuMusic() {
    AudioController* controller = Instance();
    if (controller == nullptr) return;
    // Lets menu music start before InitializeRoutine has finished. The routine calls SetGameMusic
    // again later, which draws a new gameplay track.
    if (!MenuMusicAudio) controller->SetGameMusic();
    if (MenuMusicAudio) controller->FadeToMusic(MenuMusicAudio->audioClip, true);
}

void AudioController::PlayGameMusic() {
    AudioController* controller = Instance();
    if (controller != nullptr && GamePlayMusicAudio) controller->FadeToMusic(GamePlayMusicAudio->audioClip, true);
}

void AudioController::ResetGameMusic() {
    // Play ignores a clip that is already playing, so without the stop the track would carry on
    // instead of starting over.
    StopGameMusic();
    PlayGameMusic();
}

void AudioController::PlayBGM(BGMType bGMType) {
    AudioController* controller = Instance();
    if (controller == nullptr) return;
    if (const MusicGameAudio* track = controller->GetMusicAudioType(bGMType))
        controller->FadeToMusic(track->audioClip, true);
}

void AudioController::StopGameMusic() {
    AudioController* controller = Instance();
    if (controller == nullptr) return;
    if (AudioPlay* music = controller->MusicAudioPlay.Resolve()) music->StopSound();
}

void AudioController::Play(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop) {
    AudioController* controller = Instance();
    if (!isAudioEnable || !clip || controller == nullptr || !controller->IsActive()) return;
    AudioPlay* music = controller->MusicAudioPlay.Resolve();
    // Asking for the track that is already playing leaves it running from where it is.
    if (music == nullptr || (music->CurrentClip() == clip && music->isPlaying())) return;
    music->Play(clip, isLoop);
}

void AudioController::FadeToMusic(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop) {
    if (IsActiveAndEnabled()) StartRoutine(OnFadeMusic(clip, isLoop));
}

// The clip is taken by value because the routine outlives the call: a reference into
// MenuMusicAudio or a table could be gone after the wait.
engine::Routine AudioController::OnFadeMusic(std::shared_ptr<engine::AudioClip> clip, bool isLoop) {
    if (AudioPlay* music = MusicAudioPlay.Resolve()) music->DOFadeOut(FADE_SECONDS);
    co_await engine::WaitForSeconds(FADE_SECONDS);
    Play(clip, isLoop);
    // The channel is looked up again since it may have been destroyed during the wait. The fade in
    // also runs when Play kept the same clip, which brings the music back after the fade out.
    if (AudioPlay* music = MusicAudioPlay.Resolve()) music->DOFadeIn(FADE_SECONDS);
}

std::string AudioController::CurrentMusicName() {
    const AudioController* controller = Instance();
    const AudioPlay* music = controller != nullptr ? controller->MusicAudioPlay.Resolve() : nullptr;
    const std::shared_ptr<engine::AudioClip> clip = music != nullptr ? music->CurrentClip() : nullptr;
    if (!clip) return {};
    // Clips are compared by pointer, and entries that share a file share a clip, so the first of
    // them with a name gives the answer. Without a named entry, the clip's file stem is used.
    for (const MusicGameAudio& track : controller->ListMusicAudio)
        if (track.audioClip == clip && !track.audioName.empty()) return track.audioName;
    return FileStem(clip->GetName());
}

bool AudioController::IsMusicPlaying() {
    const AudioController* controller = Instance();
    const AudioPlay* music = controller != nullptr ? controller->MusicAudioPlay.Resolve() : nullptr;
    return music != nullptr && music->isPlaying();
}

void AudioController::RegisterDumpSection() {
    // Kept for the whole program: the registries outlive static objects.
    static engine::DriverRegistration section;
    section = engine::StateDump::AddSection("audio", [](engine::StateDump::Json& out) {
        using Json = engine::StateDump::Json;
        out["musicOn"] = IsMusicOn;
        out["soundOn"] = IsSoundOn;
        out["musicVolume"] = MusicBGVolume;
        out["sfxVolume"] = SoundSFXVolume;
        const std::string music = CurrentMusicName();
        // No music is written as an empty Json value, which keeps it apart from a track name.
        out["music"] = music.empty() ? Json() : Json(music);
        out["musicPlaying"] = IsMusicPlaying();
        out["recentEffects"] = Json(std::vector<std::string>(recentEffects.begin(), recentEffects.end()));
        const AudioController* controller = Instance();
        if (controller == nullptr || !controller->audioMixer) {
            out["mixer"] = nullptr;
            return;
        }
        Json mixer;
        for (std::string_view parameter : {MUSIC_VOLUME_PARAMETER, SFX_VOLUME_PARAMETER}) {
            float decibels = 0.0f;
            // A parameter the mixer doesn't know still gets its key, with an empty value.
            mixer[std::string(parameter)] =
                controller->audioMixer->GetFloat(parameter, decibels) ? Json(decibels) : Json();
        }
        out["mixer"] = std::move(mixer);
    });
}

// ---- Effects ----------------------------------------------------------------------------------

AudioPlay* AudioController::sfxAudioPlay() {
    AudioController* controller = Instance();
    return controller != nullptr ? controller->SFXAudioPlay.Resolve() : nullptr;
}

void AudioController::PlayNamedSFX(const std::shared_ptr<engine::AudioClip>& clip, std::string_view name) {
    AudioController* controller = Instance();
    if (!isAudioEnable || !clip || controller == nullptr || !controller->IsActive()) return;
    AudioPlay* effects = controller->SFXAudioPlay.Resolve();
    // An effect that the channel refuses is not recorded, so the list holds just what was really
    // started.
    if (effects == nullptr || !effects->PlayOneShot(clip)) return;
    recentEffects.emplace_back(name.empty() ? FileStem(clip->GetName()) : std::string(name));
    // Names are added one at a time, so dropping the oldest one is enough to keep the limit.
    if (recentEffects.size() > RECENT_EFFECTS) recentEffects.pop_front();
}

// The empty name makes PlayNamedSFX record the clip's file stem.
void AudioController::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip) { PlayNamedSFX(clip, {}); }

void AudioController::PlaySFX(SFXAudioType fXAudioType) {
    // The table is empty until SetGameMusic has run, and a type without an entry is silently
    // skipped.
    if (const auto found = DictSFXAudio.find(fXAudioType); found != DictSFXAudio.end())
        PlayNamedSFX(found->second.audioClip, EnumName(fXAudioType));
}

void AudioController::PlaySFX(std::string_view audioName) {
    const AudioController* controller = Instance();
    if (controller == nullptr) return;
    for (const SFXGameAudio& clip : controller->ListSFXAudio) {
        // Either the authored name or the type's name matches, and the first match ends the
        // search. This reads the controller's list, so it doesn't depend on the tables; the type's
        // name is what gets recorded.
        if (clip.audioName == audioName || EnumName(clip.sfxAudioType) == audioName) {
            PlayNamedSFX(clip.audioClip, EnumName(clip.sfxAudioType));
            return;
        }
    }
}

void AudioController::PlayEffectSFX(SFXEffectType effectType) {
    if (const auto found = DictSFXEffect.find(effectType); found != DictSFXEffect.end())
        PlayNamedSFX(found->second.audioClip, EnumName(effectType));
}

void AudioController::PlayClick() {
    // The click has its own clip outside the tables, so it can play before they are filled.
    if (const AudioController* controller = Instance()) PlayNamedSFX(controller->clickClip, "Click");
}

void AudioController::StopPlayFX() {
    AudioController* controller = Instance();
    if (!isAudioEnable || controller == nullptr || !controller->IsActive()) return;
    if (AudioPlay* effects = controller->SFXAudioPlay.Resolve()) effects->StopSound();
}

// ---- Switches and volumes ---------------------------------------------------------------------

void AudioController::SetMixerVolume(std::string_view parameter, float volume, float range) {
    AudioController* controller = Instance();
    if (controller == nullptr || !controller->audioMixer) return;
    // The scale is linear in decibels and starts at SILENT_DB: with a range of 70, a volume of 0.5
    // gives SILENT_DB + 35 and 1 gives SILENT_DB + 70. Volumes above 1 are capped, and negative
    // ones are silent, as is 0.
    const float decibels = volume < 0.0f ? engine::AudioMixerGroup::SILENT_DB
                                         : std::min(volume, 1.0f) * range + engine::AudioMixerGroup::SILENT_DB;
    controller->audioMixer->SetFloat(parameter, decibels);
}

float AudioController::SFXControlVolume() {
    SoundSFXVolume = Settings().SFXVolume;
    return SoundSFXVolume;
}

void AudioController::SetSFXControlVolume(float volume) {
    SoundSFXVolume = volume;
    Settings().SetSFX(volume);
    // The range of 75 here against 70 for music puts full effects 5 dB above full music at the
    // mixer.
    SetMixerVolume(SFX_VOLUME_PARAMETER, volume, 75.0f);
}

float AudioController::MusicControlVolume() {
    MusicBGVolume = Settings().MusicVolume;
    return MusicBGVolume;
}

void AudioController::SetMusicControlVolume(float volume) {
    MusicBGVolume = volume;
    Settings().SetMusic(volume);
    SetMixerVolume(MUSIC_VOLUME_PARAMETER, volume, 70.0f);
}

void AudioController::SwitchSoundSFX() {
    // Any volume above 0 switches to 0, and 0 switches to 1, so a volume of 0.4 comes back as 1
    // after two switches.
    SetSFXControlVolume(SoundSFXVolume > 0.0f ? 0.0f : 1.0f);
    // Read back from the settings, so the switch and the channel follow the value that was stored.
    const float volume = SFXControlVolume();
    IsSoundOn = volume == 1.0f;
    if (AudioPlay* effects = sfxAudioPlay()) effects->SoundVolumeChange(volume);
}

void AudioController::SwitchMusic() {
    SetMusicControlVolume(MusicBGVolume > 0.0f ? 0.0f : 1.0f);
    const float volume = MusicControlVolume();
    IsMusicOn = volume == 1.0f;
    // The setting has changed by now even without a controller; the next one picks it up in
    // InitializeRoutine.
    const AudioController* controller = Instance();
    if (AudioPlay* music = controller != nullptr ? controller->MusicAudioPlay.Resolve() : nullptr)
        music->SoundVolumeChange(volume);
}

}  // namespace kuvo
