// The audio controller over the shipped clips, on a headless host without a sound device (the
// sources keep their play state and timing, which is what the game's rules are about).
#include "SourcePaths.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/driver/StateDump.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/DataName.h"
#include "game/core/save/SaveLoadManager.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/audio/AudioSinglePlay.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace kuvo {
namespace {

using SaveLoadSystem::DataManager;

// Gives each test a small scene and its own copy of the shipped settings, which it may edit before
// calling Start. The controller's switches and the data records are static, so what one test
// changes would reach the next if they were not reset.
class AudioControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<testing_support::TestScene>();
        DataManager::ResetHolders();
        settings = *AudioSettings::Load(GAME_CONTENT_DIR);
    }
    void TearDown() override {
        // The scene goes first, so the controller is gone before the query and the records it
        // works from are reset.
        scene.reset();
        // The start-up test installs a query that refers to one of its local variables. Clearing
        // it keeps a later controller from calling it after that variable is gone.
        AudioController::SetDataLoadedQuery({});
        AudioController::isAudioEnable = true;
        DataManager::ResetHolders();
    }

    // The controller, started (tables set up, volumes read).
    AudioController& Start() {
        // The settings are handed over here, so changes a test makes to them afterwards have no
        // effect on the tables. Two frames are enough for start-up when the records count as
        // loaded.
        AudioController& controller = AudioController::CreateIn(scene->GetScene(), settings, GAME_CONTENT_DIR);
        scene->StepFrames(2);
        return controller;
    }
    // Usable only once the controller has been created, since the music player is resolved and
    // dereferenced without a check.
    engine::AudioSource& MusicSource(AudioController& c) { return *c.MusicAudioPlay.Resolve()->getAudioSource(); }
    static int Heard(std::string_view name) {
        const auto& effects = AudioController::RecentEffects();
        return static_cast<int>(std::count(effects.begin(), effects.end(), name));
    }
    // An unknown parameter name is reported as a failure, and the call then returns 0 dB.
    static float Parameter(AudioController& c, std::string_view name) {
        float db = 0.0f;
        EXPECT_TRUE(c.audioMixer->GetFloat(name, db)) << name;
        return db;
    }
    // Sixty frames make a second. Adding a half before the cast rounds to the nearest frame, so
    // 0.25 s is 15 frames and a product just under a whole number does not lose one.
    void StepSeconds(float seconds) { scene->StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    std::unique_ptr<testing_support::TestScene> scene;
    AudioSettings settings;
};

TEST_F(AudioControllerTest, SwitchesSaveTheirVolumeAndSetTheMixer) {
    AudioController& controller = Start();
    EXPECT_FLOAT_EQ(Parameter(controller, "VolumeMusicBG"), -10.0f) << "the authored volume until a switch is used";

    // Each switch flips its own state, so the same two calls further down turn everything back on.
    AudioController::SwitchSoundSFX();
    AudioController::SwitchMusic();
    EXPECT_FALSE(AudioController::IsSoundOn);
    EXPECT_FALSE(AudioController::IsMusicOn);
    EXPECT_FLOAT_EQ(Parameter(controller, "VolumeSoundEfx"), -80.0f);
    EXPECT_FLOAT_EQ(Parameter(controller, "VolumeMusicBG"), -80.0f);
    // Music is muted twice over, on the source itself and in the mixer.
    EXPECT_FLOAT_EQ(MusicSource(controller).GetVolume(), 0.0f);
    // Read back through SaveLoadManager and not from DataManager::settingDB, to show that the
    // switches saved their volumes.
    const auto stored =
        SaveLoadSystem::SaveLoadManager::GetData<SaveLoadSystem::SettingDB>(SaveLoadSystem::DataName::SETTING_DB);
    EXPECT_FLOAT_EQ(stored.SFXVolume, 0.0f);
    EXPECT_FLOAT_EQ(stored.MusicVolume, 0.0f);

    AudioController::SwitchSoundSFX();
    AudioController::SwitchMusic();
    EXPECT_TRUE(AudioController::IsSoundOn);
    EXPECT_FLOAT_EQ(Parameter(controller, "VolumeSoundEfx"), -5.0f);
    EXPECT_FLOAT_EQ(Parameter(controller, "VolumeMusicBG"), -10.0f);
    // The count must be exactly one, so the switches themselves must not have played a click as
    // well.
    AudioController::PlayClick();
    EXPECT_EQ(Heard("Click"), 1) << "switching sound on plays the click of that press";
}

// A volume from 0 to 1 maps in a straight line from -80 dB up to the authored level, and values
// outside are clamped. At 0.5 effects get -80 + 0.5 * 75 = -42.5 dB, and music gets -80 + 0.5 * 70
// = -45 dB.
TEST_F(AudioControllerTest, ControlVolumesMapToDecibels) {
    AudioController& controller = Start();
    const struct {
        float volume, effectsDb, musicDb;
    } rows[] = {{-1.0f, -80.0f, -80.0f},
                {0.0f, -80.0f, -80.0f},
                {0.5f, -42.5f, -45.0f},
                {1.0f, -5.0f, -10.0f},
                {2.0f, -5.0f, -10.0f}};
    for (const auto& row : rows) {
        AudioController::SetSFXControlVolume(row.volume);
        AudioController::SetMusicControlVolume(row.volume);
        EXPECT_FLOAT_EQ(Parameter(controller, "VolumeSoundEfx"), row.effectsDb) << row.volume;
        EXPECT_FLOAT_EQ(Parameter(controller, "VolumeMusicBG"), row.musicDb) << row.volume;
    }
}

TEST_F(AudioControllerTest, StartUpWaitsForTheRecordsThenReadsTheStoredVolumes) {
    bool loaded = false;
    AudioController::SetDataLoadedQuery([&loaded] { return loaded; });
    // Created directly and not through Start, so the frames before the records are loaded can be
    // looked at.
    AudioController& controller = AudioController::CreateIn(scene->GetScene(), settings, GAME_CONTENT_DIR);
    // One frame more than Start needs, so only the query can be holding start-up back.
    scene->StepFrames(3);
    EXPECT_FALSE(AudioController::IsInitialized);

    // Must be set before `loaded` turns true, because start-up reads the volumes as soon as the
    // query allows it.
    DataManager::settingDB.MusicVolume = 0.0f;  // what the loaded record says
    loaded = true;
    scene->StepFrames(2);
    EXPECT_TRUE(AudioController::IsInitialized);
    EXPECT_FALSE(AudioController::IsMusicOn);
    EXPECT_TRUE(AudioController::IsSoundOn);
    // The stored volume reaches the source at start-up, while the mixer changes only through a
    // switch or a volume control.
    EXPECT_FLOAT_EQ(MusicSource(controller).GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Parameter(controller, "VolumeMusicBG"), -10.0f) << "start-up leaves the mixer as authored";
}

TEST_F(AudioControllerTest, EffectsStaySilentUnderEachSilenceRule) {
    AudioController& controller = Start();
    // Each rule undoes itself, so that only one is in force at a time. The two switch calls are
    // the same because the switch toggles.
    const struct {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> undo;
    } rules[] = {
        {"switched off", [] { AudioController::SwitchSoundSFX(); }, [] { AudioController::SwitchSoundSFX(); }},
        {"effect volume at 0.05", [] { DataManager::settingDB.SFXVolume = 0.05f; },
         [] { DataManager::settingDB.SFXVolume = 1.0f; }},
        {"audio disabled", [] { AudioController::isAudioEnable = false; },
         [] { AudioController::isAudioEnable = true; }},
        {"controller inactive", [&] { controller.GetGameObject().SetActive(false); },
         [&] { controller.GetGameObject().SetActive(true); }},
    };
    // Goes through each way of asking for an effect: the click, a type, a name, an effect type and
    // a clip. The list is not cleared between rules, so a sound let through by one rule would fail
    // the later ones too.
    for (const auto& rule : rules) {
        rule.setUp();
        AudioController::PlayClick();
        AudioController::PlaySFX(SFXAudioType::GameWin);
        AudioController::PlaySFX("TextShow");
        AudioController::PlayEffectSFX(SFXEffectType::EatEffect);
        AudioController::PlaySFX(controller.clickClip);
        EXPECT_TRUE(AudioController::RecentEffects().empty()) << rule.name;
        rule.undo();
    }
    // The pointer type is spelled out so that the overload taking a clip is chosen.
    AudioController::PlaySFX(std::shared_ptr<engine::AudioClip>());
    AudioController::PlaySFX("NoSuchSound");
    EXPECT_TRUE(AudioController::RecentEffects().empty()) << "no clip, no sound";

    // Just above the 0.05 that was silent, which places the limit between the two. It also shows
    // that these clips do play, so the silence above came from the rules. Names are listed oldest
    // first.
    DataManager::settingDB.SFXVolume = 0.06f;
    AudioController::PlayEffectSFX(SFXEffectType::EatEffect);
    AudioController::PlaySFX("TextShow");
    EXPECT_EQ(AudioController::RecentEffects(), (std::deque<std::string>{"EatEffect", "TextShow"}));
}

TEST_F(AudioControllerTest, MusicChangesFadeAndASameTrackGoesOnWithoutRestarting) {
    // Decoded clips know their length, so the track's position can be read.
    if (!engine::AudioSystem::Initialise()) GTEST_SKIP() << "no audio driver here, not even SDL's dummy one";
    // Closes the device however the test body ends, so the other tests do not run with it still
    // open.
    struct CloseDevice {
        ~CloseDevice() { engine::AudioSystem::Shutdown(); }
    } closeDevice;
    AudioController& controller = Start();
    engine::AudioSource& music = MusicSource(controller);
    // Even with nothing playing, the change first takes the volume down. At 0.25 s nothing plays
    // yet, by 0.6 s the new track has started, and by 1.2 s it is back at full volume.
    AudioController::PlayBGM(BGMType::Default);
    StepSeconds(0.25f);
    EXPECT_LT(music.GetVolume(), 0.9f) << "fading out";
    EXPECT_FALSE(music.IsPlaying());
    StepSeconds(0.35f);
    EXPECT_EQ(AudioController::CurrentMusicName(), "Default");
    EXPECT_TRUE(music.IsPlaying());
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(music.GetVolume(), 1.0f) << "back to the music volume";
    EXPECT_TRUE(music.GetLoop());

    StepSeconds(1.0f);
    // Taken a good second into the track. The check below needs nearly all of the following second
    // added to it, which a restart during the dip would not give. It also relies on the looping
    // track not wrapping round within that time.
    const float position = music.GetTime();
    AudioController::PlayBGM(BGMType::Default);
    StepSeconds(0.3f);
    EXPECT_LT(music.GetVolume(), 0.9f) << "the same track still dips";
    StepSeconds(0.7f);
    EXPECT_GT(music.GetTime(), position + 0.9f) << "and is not restarted";

    AudioController::PlayBGM(BGMType::Boss);
    StepSeconds(0.6f);
    EXPECT_EQ(AudioController::CurrentMusicName(), "Boss");
}

TEST_F(AudioControllerTest, StoppingSilencesAtOnceAndTheMenuTrackFadesInAfterHalfASecond) {
    AudioController& controller = Start();
    engine::AudioSource& music = MusicSource(controller);
    AudioController::PlayBGM(BGMType::Battle);
    StepSeconds(1.2f);
    // No frame runs before the check, so the music must stop inside the call and not after a fade.
    AudioController::StopGameMusic();
    EXPECT_FALSE(music.IsPlaying());

    AudioController::PlayMenuMusic();
    // Still silent at 0.4 s and playing at 0.6 s, which puts the start of the menu track between
    // the two.
    StepSeconds(0.4f);
    EXPECT_FALSE(music.IsPlaying());
    StepSeconds(0.2f);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(AudioController::CurrentMusicName(), "Menu");
}

TEST_F(AudioControllerTest, TablesKeepTheFirstEntryOfATypeAndAnEmptyMusicListPlaysNothing) {
    // A copy with the type of the first entry but another clip and name. It is added at the end,
    // so it must lose to the entry already in the table.
    SFXGameAudio second = settings.ListSFXAudio.front();
    second.clipFile = "audio/game_win.ogg";
    second.audioName = "SecondClick";
    settings.ListSFXAudio.push_back(second);
    settings.ListMusicAudio.clear();
    AudioController& controller = Start();
    EXPECT_EQ(AudioController::DictSFXAudio.at(SFXAudioType::Click).audioName, "Click");

    AudioController::PlayMenuMusic();
    AudioController::PlayGameMusic();
    AudioController::PlayBGM(BGMType::Boss);
    // Longer than the fade and the menu track's delay, so a start that was merely late would be
    // caught too.
    StepSeconds(1.2f);
    EXPECT_FALSE(MusicSource(controller).IsPlaying());
    EXPECT_EQ(AudioController::CurrentMusicName(), "");
}

TEST_F(AudioControllerTest, AMissingClipFileIsLoggedAndStaysSilent) {
    // Changed before Start, since the controller takes its clips from these settings.
    settings.ListSFXEffect.front().clipFile = "audio/no_such_sound.ogg";
    // Declared before Start, so it covers both the loading of the clips and the attempt to play.
    testing_support::ExpectLog expect(engine::LogLevel::Error, "no_such_sound.ogg");
    Start();
    AudioController::PlayEffectSFX(settings.ListSFXEffect.front().EffectType);
    EXPECT_TRUE(AudioController::RecentEffects().empty());
}

TEST_F(AudioControllerTest, WithoutASoundDeviceEverythingIsSilentAfterOneWarning) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned. After that `saved` only
    // tells whether the variable was set at all.
    const std::string driver = saved != nullptr ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing_support::ExpectLog log;
    // Closes any device left open, so that Initialise has to try the driver named above.
    engine::AudioSystem::Shutdown();
    EXPECT_FALSE(engine::AudioSystem::Initialise());
    AudioController& controller = Start();
    AudioController::PlayBGM(BGMType::Menu);
    StepSeconds(1.2f);
    AudioController::PlayClick();
    AudioController::PlayEffectSFX(SFXEffectType::ImpactEffect);
    EXPECT_TRUE(MusicSource(controller).IsPlaying()) << "a silent source keeps its state";
    // Music, a click and an effect were all asked for, yet only one warning may come of it.
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 1);
    // A variable that was not set before is removed again, since an empty value is not the same to
    // a reader as no value.
    if (saved != nullptr)
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioControllerTest, ASinglePlayObjectPlaysThroughTheChannelsOrItsOwnSource) {
    AudioController& controller = Start();
    engine::GameObject& object = scene->AddObject("Chime");
    // Kept inactive while the component is added and filled in. On an active object it would be
    // enabled before its clip and isPlayOnWake were set, and would have nothing to play.
    object.SetActive(false);
    AudioSinglePlay& single = object.AddComponent<AudioSinglePlay>();
    single.audioClip = controller.ListSFXEffect.front().audioClip;
    single.isPlayOnWake = true;
    object.SetActive(true);
    EXPECT_EQ(AudioController::RecentEffects().size(), 1u) << "played on the effect channel when enabled";

    engine::GameObject& own = scene->AddObject("Loop");
    own.SetActive(false);
    AudioSinglePlay& looping = own.AddComponent<AudioSinglePlay>();
    looping.useOwnSource = true;
    looping.isLoop = true;
    looping.audioClip = controller.ListMusicAudio.front().audioClip;
    own.SetActive(true);
    // Started by hand, as the test leaves isPlayOnWake alone on this object.
    looping.PlayAudio();
    // The test adds no source to the object, so finding one shows that the component made its own.
    engine::AudioSource* source = own.GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    // Having its own source does not take the sound out of the mixer: it still goes through the
    // SFX group.
    EXPECT_EQ(source->GetOutputAudioMixerGroup(), controller.audioMixer->FindGroup("SFX"));
    looping.Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioControllerTest, TheAudioSettingsCheckNamesWhatIsMissing) {
    EXPECT_TRUE(CheckAudioSettings(GAME_CONTENT_DIR).empty());

    AssetReader reader("audio.json");
    // Three faults are planted: a music level of 40, an unknown sfxAudioType and an entry with no
    // audioClip. The lists that are missing altogether must not be reported.
    const auto document = reader.ParseObjectText(R"({"clickClip": "audio/click.ogg",
        "Mixer": {"Music": 40},
        "ListSFXAudio": [{"audioName": "Play", "sfxAudioType": "Play", "audioClip": "audio/play.ogg"},
                         {"sfxAudioType": "NoSuchType", "audioClip": "audio/play.ogg"},
                         {"sfxAudioType": "Popup"}]})");
    ASSERT_TRUE(document);
    const AudioSettings read = AudioSettings::Read(*document, reader);
    EXPECT_EQ(read.ListSFXAudio.size(), 1u) << "entries that can't be read are left out";
    EXPECT_FLOAT_EQ(read.MusicVolumeDb, -10.0f) << "an impossible volume keeps the default";
    EXPECT_EQ(reader.GetProblems().size(), 3u);
}

TEST_F(AudioControllerTest, TheStateDumpShowsTheMusicTheLastEffectsAndTheSwitches) {
    AudioController::RegisterDumpSection();
    Start();
    AudioController::PlayBGM(BGMType::Adventure);
    // Long enough for the fade to reach the change of track, as the music's name does not switch
    // before that.
    StepSeconds(0.6f);
    AudioController::PlayClick();
    AudioController::PlaySFX(SFXAudioType::StarImpact);
    AudioController::SwitchMusic();

    // Built straight after SwitchMusic with no frame between. The track still counts as playing,
    // because the switch mutes music and does not stop it.
    const engine::StateDump::Json audio = engine::StateDump::Build()["audio"];
    EXPECT_EQ(audio["music"], "Adventure");
    EXPECT_EQ(audio["musicPlaying"], true);
    EXPECT_EQ(audio["recentEffects"], engine::StateDump::Json({"Click", "StarImpact"}));
    EXPECT_EQ(audio["musicOn"], false);
    EXPECT_EQ(audio["soundOn"], true);
    EXPECT_EQ(audio["mixer"]["VolumeMusicBG"], -80.0f);
}

}  // namespace
}  // namespace kuvo
