/*
 * Rounds floats to decimals or whole numbers, reads numbers from label text and compares them. The
 * float-to-int results all end in ClampToInt, so an out-of-range value never reaches the plain
 * cast. Int(text) parses a double, narrows it to float and hands it to the float overload, so text
 * and floats round alike. Nothing is kept between calls.
 */
#include "game/core/extensions/NumberExtensions.h"

#include "engine/core/Debug.h"

#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace kuvo::NumberExtensions {

namespace {

constexpr float ROUND_LIMIT = 1e8f;
constexpr std::array<float, 7> POWERS_OF_TEN = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f};

// Half to even under the default rounding mode, which nothing in the game changes.
float RoundHalfEven(float x) { return std::nearbyint(x); }
double RoundHalfEven(double x) { return std::nearbyint(x); }

}  // namespace

// The limits are tested before the cast because casting a double outside the int range is
// undefined. NaN goes first: both range comparisons are false for it.
int ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

float RoundTo(float x, int tail) {
    if (tail < 0 || tail >= static_cast<int>(POWERS_OF_TEN.size())) {
        engine::Debug::LogErrorFormat("Error: RoundTo needs 0 to 6 decimals, not {}", tail);
        return x;
    }
    // Written as a negated "less than" so that NaN, which fails the comparison, also leaves here.
    // Floats this large have no fractional part left to round.
    if (!(std::fabs(x) < ROUND_LIMIT)) return x;
    const float power = POWERS_OF_TEN[static_cast<size_t>(tail)];
    const float scaled = x * power;   // single precision on purpose: 0.175f rounds to 0.18f here
    return RoundHalfEven(scaled) / power;
}

int Int(float x) { return ClampToInt(RoundHalfEven(static_cast<double>(x))); }

int Int(std::string_view text) {
    std::string_view trimmed = text;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.remove_prefix(1);
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus.
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
    double value = 0.0;
    const char* end = trimmed.data() + trimmed.size();
    auto [ptr, ec] = std::from_chars(trimmed.data(), end, value);
    // The ptr test refuses trailing text: "12px" parses 12 but stops at the p.
    if (trimmed.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        engine::Debug::LogErrorFormat("Error: \"{}\" is not a number", text);
        return 0;
    }
    return Int(static_cast<float>(value));
}

int Round(int a, int b) {
    // A zero b isn't refused: 5 / 0 gives infinity and so INT_MAX, 0 / 0 gives NaN and so 0.
    const float quotient = static_cast<float>(a) / static_cast<float>(b);
    return ClampToInt(RoundHalfEven(static_cast<double>(quotient)));
}

int Percent(float x) { return Int(x * 100.0f); }

int Millisecond(float second) {
    const float ms = second * 1000.0f;
    // floor goes down for negative times too: -1.5 ms becomes -2.
    return ClampToInt(std::floor(static_cast<double>(ms)));
}

bool InRange(int value, int min, int max) { return min <= value && value <= max; }

bool InRange(float value, float min, float max) { return min <= value && value <= max; }

bool Equal(float a, float b, float tolerance) {
    const float difference = std::fabs(a - b);
    return difference <= tolerance;
}

}  // namespace kuvo::NumberExtensions
