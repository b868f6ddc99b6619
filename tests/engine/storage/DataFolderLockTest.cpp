/*
 * Pins down the folder lock's contract: one holder at a time, a refusal that names the holding
 * process, and a missing folder reported as a failure rather than as in use.
 */
#include "engine/storage/DataFolderLock.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

using engine::DataFolderLock;
using Status = engine::DataFolderLock::Status;
using storage_test::TempFolder;

TEST(DataFolderLock, OneHolderAtATimeAndTheRefusedOneLearnsWho) {
    TempFolder folder;
    std::string detail;
    DataFolderLock first;
    ASSERT_EQ(first.TryAcquire(folder.Path(), detail), Status::Held);
    EXPECT_TRUE(first.IsHeld());

    // Both locks live in one process, so the refusal must work within a process too, and the id it
    // names is this test's own.
    DataFolderLock second;
    EXPECT_EQ(second.TryAcquire(folder.Path(), detail), Status::InUse);
    EXPECT_EQ(detail, "process " + std::to_string(::getpid()));
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    EXPECT_EQ(second.TryAcquire(folder.Path(), detail), Status::Held);
}

TEST(DataFolderLock, AFolderThatIsMissingCantBeLocked) {
    TempFolder folder;
    std::string detail;
    DataFolderLock lock;
    EXPECT_EQ(lock.TryAcquire(folder.File("missing"), detail), Status::Failed);
    EXPECT_FALSE(detail.empty());
    EXPECT_FALSE(lock.IsHeld());
}
