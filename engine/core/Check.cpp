#include "engine/core/Check.h"

#include "engine/core/Debug.h"

#include <cstdlib>

namespace engine::detail {

void CheckFailed(const char* condition, const char* message, const char* file, int line) noexcept {
    // The log writes through to stderr and the log file at once, so the line survives the abort.
    try {
        Debug::LogErrorFormat("Error: check failed: {} ({}) at {}:{}", message, condition, file, line);
    } catch (...) {
        // Formatting can only fail on memory exhaustion; abort regardless.
    }
    std::abort();
}

}  // namespace engine::detail
