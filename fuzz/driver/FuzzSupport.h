#pragma once
// Helpers the fuzz targets share: whole-file reads and writes, and a private copy of the shipped
// content folder that an input may overwrite one file of, restored before the next input.
#include "engine/core/Debug.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include "SourcePaths.h"

namespace fuzz_support {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The shipped content's JSON files copied into a folder of this process, removed when it ends.
class ContentCopy {
public:
    explicit ContentCopy(std::string_view targetName)
        : Folder(fs::temp_directory_path() / (std::string(targetName) + "-" + std::to_string(::getpid()))) {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        fs::create_directories(Folder);
        for (const auto& entry : fs::directory_iterator(GAME_CONTENT_DIR)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::string text = ReadAll(entry.path());
            WriteAll(Folder / entry.path().filename(), text);
            Originals.emplace(entry.path().filename().string(), std::move(text));
        }
    }
    ~ContentCopy() {
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    // Puts `text` in place of one file, runs `body` on the folder, then restores the file (or
    // removes it when the shipped content has none).
    void WithFile(std::string_view file, std::string_view text, const std::function<void(const fs::path&)>& body) {
        WriteAll(Folder / file, text);
        body(Folder);
        if (auto original = Originals.find(file); original != Originals.end()) {
            WriteAll(Folder / file, original->second);
        } else {
            std::error_code ec;
            fs::remove(Folder / file, ec);
        }
    }

    const fs::path Folder;
    std::map<std::string, std::string, std::less<>> Originals;
};

}  // namespace fuzz_support
