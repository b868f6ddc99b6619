#pragma once
// A decoded sound (any format SDL2_mixer reads: WAV, OGG, MP3, FLAC). Loaded whole; the game's
// clips are short. Without an audio device a clip keeps only its name and length.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Null, with an error logged, when the file can't be read or decoded.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A clip from mono 16-bit samples (generated sounds, tests). Null for no samples or a bad rate.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const int16_t> mono, int sampleRate);

    const std::string& GetName() const { return name; }
    float GetLength() const { return length; }      // seconds; 0 when unknown
    void* GetChunk() const { return chunk; }         // Mix_Chunk, null without a device

private:
    AudioClip() = default;
    std::string name;
    float length = 0.0f;
    void* chunk = nullptr;
};

}  // namespace engine
