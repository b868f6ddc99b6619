#pragma once
// Files in the data folder only. Names are checked: letters, digits, '_', '-' and '.',
// not starting with '.', at most 128 characters; a name may sit in sub-folders of the data
// folder ("data/GAME_DB.json"), each part checked the same way. Writes are atomic (temporary
// file, flush, rename): a reader sees the old text or the new one, never a mix.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileStorage {
public:
    static constexpr size_t MAX_NAME_LENGTH = 128;
    static constexpr size_t MAX_FILE_SIZE = 16u * 1024u * 1024u;   // larger files are refused on read

    enum class ReadStatus { Ok, Missing, Refused, Failed };

    static void SetRoot(std::string folder);        // the data folder; created when missing
    static const std::string& GetRoot();
    static bool IsValidName(std::string_view name); // one name, no folders
    static bool IsValidPath(std::string_view path); // names joined by '/'

    // The full path of a checked name inside the data folder; empty (logged) when refused.
    static std::string FullPath(std::string_view name);
    static bool CreateFolder(std::string_view name);

    static bool Exists(std::string_view name);
    static std::optional<std::string> ReadText(std::string_view name);   // nothing when missing or refused
    // As ReadText, telling a missing file from a refused name and a failed read (logged).
    static ReadStatus TryReadText(std::string_view name, std::string& outText);
    static bool WriteText(std::string_view name, std::string_view text); // false (logged) when refused or failed
    static bool Delete(std::string_view name);
};

}  // namespace engine
