#pragma once
// Files in the data folder only. Names are checked: letters, digits, '_', '-' and '.',
// not starting with '.', at most 128 characters. Writes are atomic (temporary file, flush, rename).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileStorage {
public:
    static void SetRoot(std::string folder);        // the data folder; created when missing
    static const std::string& GetRoot();
    static bool IsValidName(std::string_view name);

    static bool Exists(std::string_view name);
    static std::optional<std::string> ReadText(std::string_view name);   // nothing when missing or refused
    static bool WriteText(std::string_view name, std::string_view text); // false (logged) when refused or failed
    static bool Delete(std::string_view name);
};

}  // namespace engine
