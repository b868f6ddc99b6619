/*
 * Turns the audio JSON into settings and checks the result against the enumerations and the sound
 * files on disk. Load reads the file and passes its object to Read, which fills the volumes and
 * the three tables; both report through one AssetReader, so reading goes on after a bad value and
 * gathers further problems. CheckAudioSettings starts from Load's problems and adds what only the
 * whole can show: types without an entry, files that don't exist, tracks that don't loop and a
 * missing menu track.
 */
#include "game/ui/audio/AudioSettings.h"

#include "engine/audio/AudioMixer.h"
#include "game/core/content/ContentValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

namespace kuvo {

namespace {

using Need = AssetReader::Need;

// Only the clip file and the loop flag decide whether the entry is usable; a problem with
// audioName doesn't reject it.
bool ReadCommon(const Json& entry, AssetReader& reader, GameAudioClip& clip) {
    bool ok = reader.TakeString(entry, "audioClip", clip.clipFile, Need::Required);
    if (ok && clip.clipFile.empty()) {
        reader.AddProblemAt("audioClip", "is empty");
        ok = false;
    }
    reader.TakeString(entry, "audioName", clip.audioName);
    // TakeBool stands before `ok` so that isLoop is still read when the clip file has already
    // failed.
    return reader.TakeBool(entry, "isLoop", clip.isLoop) && ok;
}

template <typename Entry, typename ReadKind> void ReadTable(const Json& document, AssetReader& reader,
                                                            std::string_view field, std::vector<Entry>& out,
                                                            ReadKind readKind) {
    reader.ForEachObject(document, field, [&](const Json& entry) {
        Entry clip;
        const bool common = ReadCommon(entry, reader, clip);
        // The kind's own fields are read first, even when the common ones failed, so that one pass
        // reports the problems of both. The entry is kept only when both parts succeeded.
        if (readKind(entry, clip) && common) out.push_back(std::move(clip));
    });
}

// Gives the group's volume, or `fallback` when it can't be taken or lies out of range. The limits
// themselves pass: with a fallback of -10, a value of 20 is kept, while 25 is recorded as a
// problem and gives -10.
float ReadVolume(const Json& mixer, AssetReader& reader, std::string_view group, float fallback) {
    float db = fallback;
    if (!reader.TakeFloat(mixer, group, db)) return fallback;
    if (db < engine::AudioMixerGroup::SILENT_DB || db > engine::AudioMixerGroup::MAX_DB) {
        reader.AddProblemAt(group, fmt::format("is {} dB, outside -80 .. 20", db));
        return fallback;
    }
    return db;
}

// The values of the enumeration that `present` lacks, in the order of its table; duplicates in
// `present` make no difference. For AudioType, a list holding just Music gives SFX.
template <typename E> std::vector<E> Missing(const std::vector<E>& present) {
    std::vector<E> missing;
    for (const auto& [value, name] : EnumTable<E>::Entries) {
        (void)name;
        if (std::find(present.begin(), present.end(), value) == present.end()) missing.push_back(value);
    }
    return missing;
}

}  // namespace

AudioSettings AudioSettings::Read(const Json& document, AssetReader& reader) {
    AudioSettings settings;
    if (!document.is_object()) {
        reader.AddProblem("the audio settings are not a JSON object");
        return settings;
    }
    // Without a "Mixer" member the default volumes stay and no problem is recorded. Each group
    // falls back on its own, so a bad Music value leaves the Master value as read.
    if (const auto found = document.find("Mixer"); found != document.end()) {
        if (found->is_object()) {
            reader.Within("Mixer", [&] {
                settings.MasterVolumeDb = ReadVolume(*found, reader, "Master", settings.MasterVolumeDb);
                settings.MusicVolumeDb = ReadVolume(*found, reader, "Music", settings.MusicVolumeDb);
                settings.SFXVolumeDb = ReadVolume(*found, reader, "SFX", settings.SFXVolumeDb);
            });
        } else {
            reader.AddProblemAt("Mixer", "is not an object");
        }
    }
    reader.TakeString(document, "clickClip", settings.clickClip);
    ReadTable(document, reader, "ListSFXAudio", settings.ListSFXAudio, [&reader](const Json& e, SFXGameAudio& clip) {
        return reader.TakeEnum(e, "sfxAudioType", clip.sfxAudioType);
    });
    ReadTable(document, reader, "ListMusicAudio", settings.ListMusicAudio,
              [&reader](const Json& e, MusicGameAudio& clip) {
                  // Kept in a variable so that bgmType is read even when musicAudioType failed.
                  const bool role = reader.TakeEnum(e, "musicAudioType", clip.musicAudioType);
                  return reader.TakeEnum(e, "bgmType", clip.bgmType) && role;
              });
    ReadTable(
        document, reader, "ListSFXEffect", settings.ListSFXEffect,
        [&reader](const Json& e, SFXEffectAudio& clip) { return reader.TakeEnum(e, "EffectType", clip.EffectType); });
    return settings;
}

std::optional<AudioSettings> AudioSettings::Load(const std::filesystem::path& contentDir,
                                                 std::vector<std::string>* problems) {
    AssetReader reader{std::string(FILE_NAME)};
    const std::optional<Json> document = reader.LoadObjectFile(std::filesystem::absolute(contentDir / FILE_NAME));
    std::optional<AudioSettings> settings;
    if (document) settings = Read(*document, reader);
    // Copied whether or not the document could be read, since after a failure the problems are all
    // the caller has to go on.
    if (problems != nullptr)
        problems->insert(problems->end(), reader.GetProblems().begin(), reader.GetProblems().end());
    return settings;
}

std::vector<std::string> CheckAudioSettings(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    const std::optional<AudioSettings> settings = AudioSettings::Load(contentDir, &problems);
    // Without settings there is nothing to compare, and reporting every type as missing would bury
    // the real cause.
    if (!settings) return problems;

    auto checkFile = [&](std::string_view what, const std::string& file) {
        // Given an error code, is_regular_file doesn't throw; a path that can't be examined counts
        // as missing.
        std::error_code error;
        if (file.empty())
            problems.push_back(fmt::format("{} names no sound file", what));
        else if (!std::filesystem::is_regular_file(contentDir / file, error))
            problems.push_back(fmt::format("{}: the sound file {} is missing", what, file));
    };
    checkFile("clickClip", settings->clickClip);

    // The types are gathered from the entries Read kept. An entry it left out therefore shows up
    // twice: once as its reading problem and, unless another entry has the same type, once as a
    // type without a sound.
    std::vector<SFXAudioType> sounds;
    for (const SFXGameAudio& clip : settings->ListSFXAudio) {
        sounds.push_back(clip.sfxAudioType);
        checkFile(EnumName(clip.sfxAudioType), clip.clipFile);
    }
    std::vector<SFXEffectType> effects;
    for (const SFXEffectAudio& clip : settings->ListSFXEffect) {
        effects.push_back(clip.EffectType);
        checkFile(EnumName(clip.EffectType), clip.clipFile);
    }
    std::vector<BGMType> tracks;
    bool menuTrack = false;
    for (const MusicGameAudio& clip : settings->ListMusicAudio) {
        tracks.push_back(clip.bgmType);
        // Once one track has the MenuMusic role this stays true, whatever the later entries are.
        menuTrack = menuTrack || clip.musicAudioType == MusicAudioType::MenuMusic;
        checkFile(EnumName(clip.bgmType), clip.clipFile);
        if (!clip.isLoop) problems.push_back(fmt::format("the {} track does not loop", EnumName(clip.bgmType)));
    }
    for (SFXAudioType type : Missing(sounds)) problems.push_back(fmt::format("no sound for {}", EnumName(type)));
    for (SFXEffectType type : Missing(effects)) problems.push_back(fmt::format("no sound for {}", EnumName(type)));
    for (BGMType type : Missing(tracks)) problems.push_back(fmt::format("no music for {}", EnumName(type)));
    if (!menuTrack) problems.push_back("no track is the MenuMusic");
    return problems;
}

void AddAudioChecks(ContentValidator& validator) { validator.AddCheck("audio", CheckAudioSettings); }

}  // namespace kuvo
