#pragma once
// The player record ("PLAYER_DB"): the character the player plays, and further player
// fields that are kept but not read (the currencies live in the inventory record).
#include "game/core/serialization/Dictionary.h"
#include "game/core/save/ISaveable.h"
#include "game/core/types/CharacterItemType.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kuvo::SaveLoadSystem {

struct PlayerDB : ISaveable {
    std::optional<std::string> ID;           // the player id; nothing sets it
    std::optional<std::string> PlayerName;
    int Level = 1;
    int Coin = 0;
    int Gem = 0;
    int Star = 0;
    int Token = 0;
    int Energy = 5;
    int BestScore = 0;
    int TotalGame = 0;
    int Theme = 0;
    Dictionary<int, std::vector<int>> ListUnlockMap;   // map id -> unlocked level ids
    CharacterItemType characterItemType = CharacterItemType::Vorla;
    bool TutorialCompleted = false;
    int DailyRewardDay = 0;
    std::optional<std::string> LoginDate;
    std::optional<std::string> LastActiveDate;
    std::optional<std::string> GuestID;
    std::optional<std::string> GoogleAccountID;
    std::optional<std::string> FacebookAccountID;
    std::optional<std::string> AppleAccountID;

    // `ID` when it is not empty, otherwise the GUID text of `Id`. The setter does not save.
    std::string PlayerID() const;
    void SetPlayerID(std::string id) { ID = std::move(id); }

    // Adds `level` to the unlocked levels of `mapID`; false when it was already there. Not saved.
    void UnlockLevel(int level, int mapID, const std::function<void(bool)>& callback);
    void AddGem(int n);
    void AddEnergy(int n);
    void AddStar(int n);
    void SpendGem(int n);      // never below 0
    void SpendEnergy(int n);   // never below 0
    bool Save() const;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Id", self.Id);
        v("ID", self.ID);
        v("PlayerName", self.PlayerName);
        v("Level", self.Level);
        v("Coin", self.Coin);
        v("Gem", self.Gem);
        v("Star", self.Star);
        v("Token", self.Token);
        v("Energy", self.Energy);
        v("BestScore", self.BestScore);
        v("TotalGame", self.TotalGame);
        v("Theme", self.Theme);
        v("ListUnlockMap", self.ListUnlockMap);
        v("characterItemType", self.characterItemType);
        v("TutorialCompleted", self.TutorialCompleted);
        v("DailyRewardDay", self.DailyRewardDay);
        v("LoginDate", self.LoginDate);
        v("LastActiveDate", self.LastActiveDate);
        v("GuestID", self.GuestID);
        v("GoogleAccountID", self.GoogleAccountID);
        v("FacebookAccountID", self.FacebookAccountID);
        v("AppleAccountID", self.AppleAccountID);
        v.Computed("PlayerID", [&self] { return self.PlayerID(); });
    }
};

}  // namespace kuvo::SaveLoadSystem
