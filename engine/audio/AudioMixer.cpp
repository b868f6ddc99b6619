/*
 * Turns decibel settings into linear gains along a tree of groups. SetFloat finds a group by its
 * exposed name and SetVolumeDb stores the level, then asks AudioSystem to refresh volumes. The
 * mixer owns its groups and never removes one while it lives, which keeps the raw parent and
 * parameter pointers valid.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Each 20 dB is a factor of ten: -20 gives 0.1, 0 gives 1 and 20 gives 10. Infinities and NaN give
// 0.
float AudioMixerGroup::DecibelsToGain(float decibels) {
    if (!std::isfinite(decibels) || decibels <= SILENT_DB) return 0.0f;
    return std::pow(10.0f, std::min(decibels, MAX_DB) / 20.0f);
}

void AudioMixerGroup::SetVolumeDb(float decibels) {
    // NaN has to be caught here because std::clamp would let it through.
    if (std::isnan(decibels)) return;
    volumeDb = std::clamp(decibels, SILENT_DB, MAX_DB);
    AudioSystem::RefreshVolumes();
}

float AudioMixerGroup::GetGain() const {
    float gain = 1.0f;
    // A group at -20 dB under a Master at -20 dB gets 0.1 * 0.1 = 0.01, and one silent ancestor
    // silences the whole branch.
    for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent) gain *= DecibelsToGain(g->volumeDb);
    return gain;
}

AudioMixer::AudioMixer(std::string mixerName) : name(std::move(mixerName)) {
    groups.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

AudioMixer::~AudioMixer() {
    // Runs while the groups still exist, since members are destroyed after this body.
    for (const auto& group : groups) AudioSystem::ForgetGroup(group.get());
}

AudioMixerGroup& AudioMixer::AddGroup(const std::string& groupName, AudioMixerGroup* parent) {
    if (AudioMixerGroup* existing = FindGroup(groupName)) return *existing;
    // A null parent or one from another mixer falls back to Master, so no group points into a tree
    // with a different lifetime.
    const bool ours = std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.get() == parent; });
    groups.push_back(std::make_shared<AudioMixerGroup>(groupName, ours ? parent : &GetMaster()));
    return *groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view groupName) const {
    for (const auto& group : groups) {
        if (group->GetName() == groupName) return group.get();
    }
    return nullptr;
}

bool AudioMixer::ExposeParameter(const std::string& parameter, AudioMixerGroup& group) {
    if (std::none_of(groups.begin(), groups.end(), [&](const auto& g) { return g.get() == &group; })) return false;
    parameters[parameter] = &group;
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto found = parameters.find(parameter);
    if (found == parameters.end()) return false;
    found->second->SetVolumeDb(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& outDecibels) const {
    auto found = parameters.find(parameter);
    if (found == parameters.end()) return false;
    outDecibels = found->second->GetVolumeDb();
    return true;
}

}  // namespace engine
