/*
 * Checks in one table how amounts are shortened to K, M and B.
 */
#include "game/core/utility/FormatCurrency.h"

#include <gtest/gtest.h>

#include <limits>

namespace kuvo {
namespace {

TEST(FormatCurrency, ShortensFromTheMinimumOnWithAtMostTwoDecimals) {
    // The unit is chosen before rounding: 999999 is 999.999 thousand and becomes 1000K, not 1M.
    // Trailing zeros are dropped.
    const std::pair<int, const char*> rows[] = {
        {0, "0"},          {-25, "-25"},        {999, "999"},       {99999, "99999"},
        {100000, "100K"},  {123456, "123.46K"}, {999999, "1000K"},  {1000000, "1M"},
        {1500000, "1.5M"}, {1005000, "1.01M"},  {1000000000, "1B"}, {std::numeric_limits<int>::max(), "2.15B"},
    };
    for (const auto& [value, text] : rows) EXPECT_EQ(FormatCurrency(value, 100000), text) << value;
    EXPECT_EQ(FormatCurrency(1500, 1000), "1.5K") << "a lower minimum shortens sooner";
}

}  // namespace
}  // namespace kuvo
