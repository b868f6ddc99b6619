#pragma once
// The short form of an amount on the currency chips and the reward screens: 99999, 100K,
// 123.46K, 1.5M, 2.15B. Every screen passes minValue 100000, so amounts below it are written
// out in full.
#include <string>

namespace kuvo {

// value >= 1e9 (and >= minValue): value / 1e9 with at most two decimals and "B"; likewise "M"
// from 1e6 and "K" from 1e3; otherwise the plain integer. The division is done in single
// precision, so 999,999 rounds to "1000K" as the chips have always shown it.
std::string FormatCurrency(int value, int minValue);

}  // namespace kuvo
