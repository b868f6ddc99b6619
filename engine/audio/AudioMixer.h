#pragma once
// Mixer groups in a tree under "Master", each with a volume in decibels; a group's gain is
// 10^(dB/20) times its parent's. Exposed parameters name a group's volume so settings can
// set it by name (SetFloat("VolumeMusicBG", -10)). -80 dB or less is silence.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup : public std::enable_shared_from_this<AudioMixerGroup> {
public:
    AudioMixerGroup(std::string name, AudioMixerGroup* parent) : name(std::move(name)), parent(parent) {}
    const std::string& GetName() const { return name; }
    AudioMixerGroup* GetParent() const { return parent; }
    float GetVolumeDb() const { return volumeDb; }
    void SetVolumeDb(float decibels);
    // The linear gain of this group and all its parents.
    float GetGain() const;

    static constexpr float SILENT_DB = -80.0f;
    static constexpr float MAX_DB = 20.0f;
    static float DecibelsToGain(float decibels);

private:
    std::string name;
    AudioMixerGroup* parent;
    float volumeDb = 0.0f;
};

class AudioMixer {
public:
    explicit AudioMixer(std::string name = "Mixer");
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& GetName() const { return name; }
    AudioMixerGroup& GetMaster() { return *groups.front(); }
    // Adds a group under parent (Master when null); an existing name returns that group.
    AudioMixerGroup& AddGroup(const std::string& groupName, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view groupName) const;

    // Names a group's volume. False when the group is not this mixer's.
    bool ExposeParameter(const std::string& parameter, AudioMixerGroup& group);
    // Sets an exposed parameter in dB (clamped to [-80, 20]; NaN ignored). False for an unknown name.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& outDecibels) const;

private:
    std::string name;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;   // [0] is Master; sources hold weak references
    std::map<std::string, AudioMixerGroup*, std::less<>> parameters;
};

}  // namespace engine
