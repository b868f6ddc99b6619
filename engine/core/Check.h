#pragma once
// The engine's invariant check. ENGINE_CHECK(condition, message) stays on in every build,
// release-with-debug-info and release included: when the condition is false it logs
// "Error: check failed: ..." with the file and line at the error level and aborts, so a broken
// invariant stops at its cause instead of running on into undefined behaviour.
//
// Only for states our own code must never reach: a dead handle dereferenced, a routine resumed
// in a bad state, a list's bookkeeping gone wrong. Bad data (a corrupt save, a broken content
// file, a garbage server answer, a missed lookup) is never checked this way: it is logged and
// survived with a sane default ("Can't find ...", "Error: ..."), as the callers expect.
//
//   T& operator*() const {
//       T* object = Resolve();
//       ENGINE_CHECK(object != nullptr, "a handle whose object is gone was dereferenced");
//       return *object;
//   }
//
// The condition is evaluated exactly once; the message is a string literal.

namespace engine::detail {
[[noreturn]] void CheckFailed(const char* condition, const char* message, const char* file, int line) noexcept;
}  // namespace engine::detail

#define ENGINE_CHECK(condition, message)                                              \
    do {                                                                              \
        if (!(condition)) [[unlikely]]                                                \
            ::engine::detail::CheckFailed(#condition, (message), __FILE__, __LINE__); \
    } while (false)
