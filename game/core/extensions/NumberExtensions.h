#pragma once
// Number conversions. Every rounding here is half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Float-to-int results are clamped: NaN gives 0, and infinities or values out of the int range
// give the nearest int limit.
#include <string_view>

namespace kuvo::NumberExtensions {

// x rounded to `tail` decimals (0..6) in single precision; |x| >= 100,000,000 (and NaN) comes
// back unchanged. Another `tail` logs an error and gives x unchanged.
float RoundTo(float x, int tail);
// x rounded to an int (the rounding is done in double precision).
int Int(float x);
// A decimal number read from a label's text ("12", "-3.5", " 7 "; '.' is the decimal point),
// then rounded as Int. An unreadable text logs an error and gives 0.
int Int(std::string_view text);
// a / b as a float division, rounded to an int.
int Round(int a, int b);
int Percent(float x);              // Int(x * 100)
int Millisecond(float second);     // floor(second * 1000)
bool InRange(int value, int min, int max);        // both bounds included
bool InRange(float value, float min, float max);  // both bounds included
bool Equal(float a, float b, float tolerance);    // |a - b| <= tolerance, in single precision

// The clamping conversion behind the int results above.
int ClampToInt(double value);

}  // namespace kuvo::NumberExtensions
