/*
 * Exercises the file store against a real temporary folder: which names it accepts, that a write
 * replaces the whole file, and what it refuses to read. The fixture puts the store's root one
 * level below the temporary folder, so that tests can watch the space outside the root for stray
 * files and links. The last test forks a process that writes until it is killed, then checks what
 * remains against the versions that process reported.
 */
#include "engine/storage/FileStorage.h"

#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using engine::FileStorage;
using engine::LogLevel;
using storage_test::LogCapture;
using storage_test::TempFolder;

namespace {

class FileStorageTest : public ::testing::Test {
protected:
    void SetUp() override { FileStorage::SetRoot(folder.Path() + "/root"); }
    TempFolder folder;
};

// Sorted because directory iteration has no fixed order, and relative so that results compare with
// plain names.
std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        names.push_back(std::filesystem::relative(e.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(FileStorageTest, NamesAreCheckedBeforeAnyFileIsTouched) {
    struct Case { std::string name; bool valid; };
    const Case cases[] = {
        {"GAME_DB.json", true},
        {"save-1.txt", true},
        {"a", true},
        {"data/PLAYER_DB.json", true},
        {std::string(128, 'n'), true},
        {std::string(129, 'n'), false},
        {"", false},
        {".hidden", false},
        {"..", false},
        {"../escape.json", false},
        {"data/../../escape.json", false},
        {"/etc/passwd", false},
        {"data//x.json", false},
        {"data/", false},
        {"with space.json", false},
        {"back\\slash", false},
        {"colon:name", false},
        {"n\xC3\xA4me.json", false},
        {std::string("nul\0x", 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileStorage::IsValidPath(c.name), c.valid);
        LogCapture log;
        // The write comes first so that a valid name has a file to read back as Ok; a bad one is
        // refused by both calls.
        EXPECT_EQ(FileStorage::WriteText(c.name, "text"), c.valid);
        std::string text;
        EXPECT_EQ(FileStorage::TryReadText(c.name, text),
                  c.valid ? FileStorage::ReadStatus::Ok : FileStorage::ReadStatus::Refused);
        if (!c.valid) {
            EXPECT_TRUE(log.Has(LogLevel::Error, "refused"));
        }
    }
    // A name is a single part, so the slash that IsValidPath accepts is refused.
    EXPECT_FALSE(FileStorage::IsValidName("data/PLAYER_DB.json"));
    // Nothing was ever written outside the data folder.
    for (const std::string& entry : Listing(folder.Path())) EXPECT_EQ(entry.rfind("root", 0), 0u) << entry;
}

TEST_F(FileStorageTest, WritesReplaceWholeFilesAndLeaveNoTemporaries) {
    std::string text;
    EXPECT_EQ(FileStorage::TryReadText("data/GAME_DB.json", text), FileStorage::ReadStatus::Missing);
    EXPECT_FALSE(FileStorage::Exists("data/GAME_DB.json"));

    // Long, then short: writing 5 bytes over 100,000 in place could leave the old tail behind.
    ASSERT_TRUE(FileStorage::WriteText("data/GAME_DB.json", std::string(100'000, 'a')));
    ASSERT_TRUE(FileStorage::WriteText("data/GAME_DB.json", "short"));
    EXPECT_TRUE(FileStorage::Exists("data/GAME_DB.json"));
    EXPECT_EQ(FileStorage::ReadText("data/GAME_DB.json"), std::optional<std::string>("short"));
    EXPECT_EQ(Listing(FileStorage::GetRoot()), (std::vector<std::string>{"data", "data/GAME_DB.json"}));

    EXPECT_TRUE(FileStorage::Delete("data/GAME_DB.json"));
    EXPECT_FALSE(FileStorage::Exists("data/GAME_DB.json"));
    EXPECT_TRUE(FileStorage::Delete("data/GAME_DB.json"));   // already gone is fine
}

TEST_F(FileStorageTest, LinksAndOversizedFilesAreNotRead) {
    const std::string outside = folder.File("outside.txt");
    std::ofstream(outside) << "secret";
    std::filesystem::create_symlink(outside, FileStorage::GetRoot() + "/link.json");
    LogCapture log;
    std::string text;
    EXPECT_EQ(FileStorage::TryReadText("link.json", text), FileStorage::ReadStatus::Failed);
    EXPECT_TRUE(text.empty());

    // Emptied so that the last check can see a write through the link, which would leave 3 bytes
    // here instead of 0.
    std::filesystem::resize_file(outside, 0);
    std::ofstream(FileStorage::GetRoot() + "/big.json").close();
    std::filesystem::resize_file(FileStorage::GetRoot() + "/big.json", FileStorage::MAX_FILE_SIZE + 1);
    EXPECT_EQ(FileStorage::TryReadText("big.json", text), FileStorage::ReadStatus::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    // Writing over the link replaces the link itself; the file outside is untouched.
    ASSERT_TRUE(FileStorage::WriteText("link.json", "new"));
    EXPECT_FALSE(std::filesystem::is_symlink(FileStorage::GetRoot() + "/link.json"));
    EXPECT_EQ(std::filesystem::file_size(outside), 0u);
}

// A writer killed at any moment leaves either the previous file or the next one, whole.
TEST_F(FileStorageTest, WriterKilledMidBurstLeavesOneWholeVersion) {
    // The number and the fill letter both depend on n, so a mix of two neighbouring versions can't
    // match: version 27 is filled with 'b', 28 with 'c'.
    auto versionText = [](int n) { return "version=" + std::to_string(n) + ";" + std::string(64 * 1024, 'a' + n % 26); };
    ASSERT_TRUE(FileStorage::WriteText("record.json", versionText(0)));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // The child reports a number only after its write succeeded, and never leaves this loop
        // into the parent's checks.
        for (int n = 1;; ++n)
            if (FileStorage::WriteText("record.json", versionText(n)) && ::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(3);
    }
    ::close(fds[1]);
    // The last version known to be written. The kill waits for number 20, and the pipe is drained
    // afterwards because numbers sent before the kill are still in it.
    int reported = 0;
    int n = 0;
    while (reported < 20 && ::read(fds[0], &n, sizeof n) == sizeof n) reported = n;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    while (::read(fds[0], &n, sizeof n) == sizeof n) reported = n;
    ::close(fds[0]);

    const auto text = FileStorage::ReadText("record.json");
    ASSERT_TRUE(text.has_value());
    int stored = -1;
    ASSERT_EQ(std::sscanf(text->c_str(), "version=%d;", &stored), 1);
    // Greater is allowed: the kill can land after a version is stored but before its number is
    // sent, leaving 21 stored and 20 reported.
    EXPECT_GE(stored, reported);
    EXPECT_EQ(*text, versionText(stored));
}
