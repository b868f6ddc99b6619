/*
 * An empty path stands for a folder that couldn't be made: construction then fails the test and
 * destruction removes nothing.
 */
#include "tests/support/TempDir.h"

#include "engine/host/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace testing_support {

TempDir::TempDir(std::string_view prefix) : path(engine::HeadlessHost::MakeTempFolder(prefix)) {
    EXPECT_FALSE(path.empty()) << "can't make a temporary folder";
}

TempDir::~TempDir() {
    if (path.empty()) return;
    // With an error code, a failed removal doesn't throw a filesystem error from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace testing_support
