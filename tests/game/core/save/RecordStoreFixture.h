/*
 * Gives a test its own storage and resets the process-wide state around it, so tests can't see one
 * another's records. SetUp closes the preference store before opening it in the temporary folder,
 * then resets the storage mode, record holders and clock; TearDown clears the same statics. The
 * text helpers bypass the records to read or plant raw content, and follow one rule for where it
 * lives: the tutorial record stays in the preference store in both modes.
 */
#pragma once
// A record store on a fresh temporary data folder, with a fixed clock.
#include "engine/core/Clock.h"
#include "engine/storage/FileStorage.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/SaveLoadManager.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace save_test {

using namespace kuvo::SaveLoadSystem;

class RecordStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::OpenInFolder(folder.Path()));
        engine::FileStorage::SetRoot(folder.Path());
        SaveLoadManager::SetFileMode(false);
        BoosterDB::SetDebugBoosterSource(nullptr);
        DataManager::ResetHolders();
        SetUtcNow(2024, 3, 5, 10, 0, 0);
        engine::Clock::SetLocalOffsetOverride(&localOffset);
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        // The clock source captures this fixture and the offset override points at its member, so
        // both have to be removed before the fixture is destroyed.
        engine::Clock::SetUtcNowSource(nullptr);
        engine::Clock::SetLocalOffsetOverride(nullptr);
        SaveLoadManager::SetFileMode(false);
        BoosterDB::SetDebugBoosterSource(nullptr);
        DataManager::ResetHolders();
    }

    void SetUtcNow(int year, int month, int day, int hour, int minute, int second) {
        engine::DateTime dt;
        dt.Year = year;
        dt.Month = month;
        dt.Day = day;
        dt.Hour = hour;
        dt.Minute = minute;
        dt.Second = second;
        nowTicks = engine::Clock::FromDateTime(dt);
        // The source reads nowTicks whenever the time is asked for, so a test can move the clock
        // by changing that number.
        engine::Clock::SetUtcNowSource([this] { return nowTicks; });
    }
    void AdvanceSeconds(int64_t seconds) { nowTicks += seconds * engine::Clock::TICKS_PER_SECOND; }

    // Where a record lives in the current storage mode.
    std::optional<std::string> StoredText(std::string_view key) const {
        if (SaveLoadManager::IsFileMode() && key != DataName::TUTORIAL_DB)
            return engine::FileStorage::ReadText(SaveLoadManager::RecordFileName(key));
        if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
        return engine::PlayerPrefs::GetString(key);
    }
    void SetStoredText(std::string_view key, std::string_view text) const {
        if (SaveLoadManager::IsFileMode() && key != DataName::TUTORIAL_DB)
            ASSERT_TRUE(engine::FileStorage::WriteText(SaveLoadManager::RecordFileName(key), text));
        else
            engine::PlayerPrefs::SetString(key, text);
        engine::PlayerPrefs::Save();
    }
    static nlohmann::ordered_json Parse(const std::optional<std::string>& text) {
        // Missing text becomes a JSON null, and unreadable text a discarded value instead of an
        // exception, so a comparison fails without ending the test.
        if (!text) return nullptr;
        return nlohmann::ordered_json::parse(*text, nullptr, false);
    }

    void LoadOnce() {
        int calls = 0;
        // Loading has to report completion exactly once, and before the call returns, whatever
        // state storage is in.
        SaveLoadManager::LoadUserData([&] { ++calls; });
        EXPECT_EQ(calls, 1);
    }

    storage_test::TempFolder folder;
    int64_t nowTicks = 0;
    int64_t localOffset = 2 * engine::Clock::TICKS_PER_SECOND * 3600;   // UTC+2
};

}  // namespace save_test
