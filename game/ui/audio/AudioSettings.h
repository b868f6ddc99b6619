#pragma once
// The authored audio settings (content/audio.json): the mixer's group volumes, the button click,
// and the three clip tables, each entry naming its sound file in the content folder:
//
//   {"Mixer": {"Master": 0, "Music": -10, "SFX": -5},
//    "clickClip": "audio/click.ogg",
//    "ListSFXAudio":   [{"audioName": "Play", "sfxAudioType": "Play", "audioClip": "audio/play.ogg"}],
//    "ListMusicAudio": [{"audioName": "Menu", "musicAudioType": "MenuMusic", "bgmType": "Menu",
//                        "audioClip": "audio/music_menu.ogg", "isLoop": true}],
//    "ListSFXEffect":  [{"audioName": "Eat", "EffectType": "EatEffect", "audioClip": "audio/eat.ogg"}]}
//
// Mixer volumes are decibels (-80 silent .. 20); they are what the mixer starts with, until a
// sound or music switch writes its exposed parameter. An entry that can't be read is left out
// of its table (the problem recorded).
#include "game/core/content/AssetReader.h"
#include "game/ui/audio/GameAudioClip.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo {

class ContentValidator;

struct AudioSettings {
    static constexpr std::string_view FILE_NAME = "audio.json";

    float MasterVolumeDb = 0.0f;
    float MusicVolumeDb = -10.0f;
    float SFXVolumeDb = -5.0f;
    std::string clickClip;  // file of the button click
    std::vector<SFXGameAudio> ListSFXAudio;
    std::vector<MusicGameAudio> ListMusicAudio;
    std::vector<SFXEffectAudio> ListSFXEffect;

    static AudioSettings Read(const Json& document, AssetReader& reader);
    // The settings of a content folder; nothing when the file can't be read as an object. Every
    // problem is added to `problems` when given.
    static std::optional<AudioSettings> Load(const std::filesystem::path& contentDir,
                                             std::vector<std::string>* problems = nullptr);
};

// The content validator's check of the audio settings: the file reads, every named sound and
// level effect and every music type has an entry, there is a menu track, the mixer volumes are
// in range, and every clip file named exists.
std::vector<std::string> CheckAudioSettings(const std::filesystem::path& contentDir);
void AddAudioChecks(ContentValidator& validator);

}  // namespace kuvo
