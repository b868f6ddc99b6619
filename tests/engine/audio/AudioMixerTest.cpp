/*
 * Checks how volumes in decibels turn into the gain a group applies, and which names and groups a
 * mixer accepts. A name must be exposed on a group before it can be set or read. A group's gain is
 * its own factor times that of its parents, up to the master.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace engine {
namespace {

TEST(AudioMixer, DecibelsBecomeGain) {
    struct Case { float Db; float Gain; };
    // Gain is 10^(dB / 20), so -20 gives 10^-1 = 0.1 and 20 gives 10.
    const std::array<Case, 6> cases{{{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {20.0f, 10.0f},
                                     {-80.0f, 0.0f}, {-200.0f, 0.0f}}};
    for (const Case& c : cases) EXPECT_NEAR(AudioMixerGroup::DecibelsToGain(c.Db), c.Gain, 1e-4f) << c.Db;
    EXPECT_EQ(AudioMixerGroup::DecibelsToGain(std::nanf("")), 0.0f);
}

TEST(AudioMixer, ExposedParametersSetGroupVolumesAndGainsMultiplyDownTheTree) {
    AudioMixer mixer("GameMixer");
    AudioMixerGroup& music = mixer.AddGroup("Music");
    AudioMixerGroup& effects = mixer.AddGroup("SFX");
    ASSERT_TRUE(mixer.ExposeParameter("VolumeMusicBG", music));
    ASSERT_TRUE(mixer.ExposeParameter("VolumeSoundEfx", effects));

    EXPECT_TRUE(mixer.SetFloat("VolumeMusicBG", -10.0f));
    float db = 0.0f;
    EXPECT_TRUE(mixer.GetFloat("VolumeMusicBG", db));
    EXPECT_FLOAT_EQ(db, -10.0f);
    EXPECT_NEAR(music.GetGain(), std::pow(10.0f, -0.5f), 1e-5f);

    mixer.GetMaster().SetVolumeDb(-20.0f);
    EXPECT_NEAR(effects.GetGain(), 0.1f, 1e-5f);
    // The master's 0.1 times the group's own 10^-0.5, about 0.316, gives about 0.0316.
    EXPECT_NEAR(music.GetGain(), 0.1f * std::pow(10.0f, -0.5f), 1e-5f);

    EXPECT_TRUE(mixer.SetFloat("VolumeSoundEfx", -500.0f));
    EXPECT_TRUE(mixer.GetFloat("VolumeSoundEfx", db));
    // The level is limited when stored, so -500 reads back as the floor.
    EXPECT_FLOAT_EQ(db, AudioMixerGroup::SILENT_DB);
    EXPECT_EQ(effects.GetGain(), 0.0f);
}

TEST(AudioMixer, UnknownNamesAndForeignGroupsAreRefused) {
    AudioMixer mixer;
    AudioMixer other;
    float db = 3.0f;
    EXPECT_FALSE(mixer.SetFloat("Nope", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("Nope", db));
    // A failed read leaves the caller's variable untouched.
    EXPECT_EQ(db, 3.0f);
    EXPECT_FALSE(mixer.ExposeParameter("Theirs", other.GetMaster()));
    EXPECT_EQ(&mixer.AddGroup("Music"), &mixer.AddGroup("Music"));
    EXPECT_EQ(mixer.FindGroup("Missing"), nullptr);
    // A parent from another mixer is not used; the group goes under this mixer's own master.
    EXPECT_EQ(mixer.AddGroup("Stray", &other.GetMaster()).GetParent(), &mixer.GetMaster());
}

}  // namespace
}  // namespace engine
