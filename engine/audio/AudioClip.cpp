/*
 * Makes clips from a sound file or from raw samples and works out their length in seconds. Whether
 * the audio device is open at creation decides the path: with a device the sound is decoded into a
 * mixer chunk that the clip owns and frees, without one the chunk stays null. Both factories
 * return null on failure, so a half-built clip never reaches the caller.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>
#include <vector>

namespace engine {

namespace {

// The mixer converts a sound to the device format on loading, so the byte count is divided by the
// device's bytes per second, not the file's. At 44100 Hz, stereo, 16-bit that is 176400, and a
// chunk of 352800 bytes lasts 2 seconds. A closed device gives 0.
float ChunkLength(const Mix_Chunk* chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (chunk == nullptr || Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0.0f;
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    return static_cast<float>(chunk->alen) / static_cast<float>(frequency * channels * bytesPerSample);
}

// Length of a WAV file read without a device; 0 for other formats.
float WavLength(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes) == nullptr) return 0.0f;
    // The samples can go at once: the length needs just the byte count and the spec.
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    return frameBytes > 0 && spec.freq > 0 ? static_cast<float>(bytes) / static_cast<float>(frameBytes * spec.freq) : 0.0f;
}

// Writes the lowest byte first, whatever the host's byte order: 44100 (0xAC44) in 4 bytes becomes
// 44 AC 00 00.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> MakeWav(std::span<const int16_t> mono, int rate) {
    const auto dataBytes = static_cast<uint32_t>(mono.size() * 2);
    std::vector<uint8_t> wav;
    wav.reserve(44 + dataBytes);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 leading bytes, so it is the 44-byte header less 8, plus
    // the data.
    PutLe(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);                                  // PCM
    PutLe(wav, 1, 2);                                  // mono
    PutLe(wav, static_cast<uint32_t>(rate), 4);
    PutLe(wav, static_cast<uint32_t>(rate) * 2, 4);    // bytes per second
    PutLe(wav, 2, 2);                                  // block align
    PutLe(wav, 16, 2);                                 // bits
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    PutLe(wav, dataBytes, 4);
    // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE, stored as FE FF.
    for (int16_t sample : mono) PutLe(wav, static_cast<uint16_t>(sample), 2);
    return wav;
}

}  // namespace

AudioClip::~AudioClip() {
    if (chunk != nullptr) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));   // safe after the device closed
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = path;
    if (AudioSystem::IsOpen()) {
        Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
        if (loaded == nullptr) {
            Debug::LogErrorFormat("Error: can't read the sound {}: {}", path, Mix_GetError());
            return nullptr;
        }
        clip->chunk = loaded;
        clip->length = ChunkLength(loaded);
        return clip;
    }
    // Opening the file here makes a missing one fail as it would with a device. The content isn't
    // decoded, so a file WavLength can't read still gives a clip, with length 0.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        Debug::LogErrorFormat("Error: can't read the sound {}: {}", path, SDL_GetError());
        return nullptr;
    }
    SDL_RWclose(file);
    clip->length = WavLength(path);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const int16_t> mono, int sampleRate) {
    if (mono.empty() || sampleRate < 1000 || sampleRate > 192000) {
        Debug::LogErrorFormat("Error: sound {} has no samples or a bad rate ({})", name, sampleRate);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->length = static_cast<float>(mono.size()) / static_cast<float>(sampleRate);
    if (AudioSystem::IsOpen()) {
        const std::vector<uint8_t> wav = MakeWav(mono, sampleRate);
        // The stream reads straight from wav without copying it, so wav must live until the load
        // returns. The 1 passed to the loader makes it close the stream.
        SDL_RWops* memory = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        clip->chunk = Mix_LoadWAV_RW(memory, 1);
        if (clip->chunk == nullptr) {
            Debug::LogErrorFormat("Error: can't decode the sound {}: {}", clip->name, Mix_GetError());
            return nullptr;
        }
    }
    return clip;
}

}  // namespace engine
