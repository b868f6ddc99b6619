/*
 * Gives analytics events one shared set of compile-time names, so senders don't repeat string
 * literals. The constants come first and are then gathered in All, in the same order, for code
 * that needs to walk them. Nothing here sends an event or holds changeable state.
 */
#pragma once
// The names of every analytics event. Each text equals its name, except the two prefixes
// SelectCharacterLevel and SelectCharacter, to which the sender appends a character family
// name ("SelectCharacterLevel_Grindle").
#include <array>
#include <string_view>

namespace kuvo {

// The members are static constexpr and therefore implicitly inline, so several source files can
// include this header without duplicate definitions. Adding a name takes three edits: the
// constant, its entry in All, and the size of All.
struct AnalyticEventKey {
    static constexpr std::string_view TutorialStep = "TutorialStep";
    static constexpr std::string_view TutorialCompleted = "TutorialCompleted";
    static constexpr std::string_view StartLevel = "StartLevel";
    static constexpr std::string_view EndLevel = "EndLevel";
    static constexpr std::string_view LevelEndScreen = "LevelEndScreen";
    static constexpr std::string_view LevelStar = "LevelStar";
    static constexpr std::string_view UnlockFeature = "UnlockFeature";
    static constexpr std::string_view UnlockCharacter = "UnlockCharacter";
    static constexpr std::string_view UnlockSlot = "UnlockSlot";
    // The trailing underscore is part of the text, so a sender appends the family name directly.
    // It also keeps the two prefixes apart: "SelectCharacterLevel_Grindle" does not start with
    // "SelectCharacter_", because an L stands where the underscore would be.
    static constexpr std::string_view SelectCharacterLevel = "SelectCharacterLevel_";
    static constexpr std::string_view SelectCharacter = "SelectCharacter_";
    static constexpr std::string_view SelectBoosterItem = "SelectBoosterItem";
    static constexpr std::string_view SelectNumberBooster = "SelectNumberBooster";
    // BoosterCraftItem and CraftBoosterItem are two separate events whose names differ only in
    // word order, so check which one is meant before using either.
    static constexpr std::string_view BoosterCraftItem = "BoosterCraftItem";
    static constexpr std::string_view BoosterCraftUser = "BoosterCraftUser";
    static constexpr std::string_view CraftBoosterItem = "CraftBoosterItem";
    static constexpr std::string_view ClaimMission = "ClaimMission";
    static constexpr std::string_view StarChestLevel = "StarChestLevel";
    static constexpr std::string_view RateGame = "RateGame";
    static constexpr std::string_view OpenShop = "OpenShop";
    static constexpr std::string_view ShopOpenChest = "ShopOpenChest";
    static constexpr std::string_view PurchaseIAPSuccess = "PurchaseIAPSuccess";
    static constexpr std::string_view PurchaseIAPFailed = "PurchaseIAPFailed";
    // The twelve ad names cover four kinds (banner, interstitial, reward, interstitial reward) in
    // three stages. Request and Show stand before the kind, but Impression stands after it, so one
    // joining pattern can't build all twelve.
    static constexpr std::string_view RequestBannerAd = "RequestBannerAd";
    static constexpr std::string_view RequestInterstitialAd = "RequestInterstitialAd";
    static constexpr std::string_view RequestRewardAd = "RequestRewardAd";
    static constexpr std::string_view RequestInterstitialRewardAd = "RequestInterstitialRewardAd";
    static constexpr std::string_view ShowBannerAd = "ShowBannerAd";
    static constexpr std::string_view ShowInterstitialAd = "ShowInterstitialAd";
    static constexpr std::string_view ShowRewardAd = "ShowRewardAd";
    static constexpr std::string_view ShowInterstitialRewardAd = "ShowInterstitialRewardAd";
    static constexpr std::string_view BannerAdImpression = "BannerAdImpression";
    static constexpr std::string_view InterstitialAdImpression = "InterstitialAdImpression";
    static constexpr std::string_view RewardAdImpression = "RewardAdImpression";
    static constexpr std::string_view InterstitialRewardAdImpression = "InterstitialRewardAdImpression";
    static constexpr std::string_view GetTimeAdReward = "GetTimeAdReward";
    static constexpr std::string_view DarvikLoginStepShow = "DarvikLoginStepShow";
    static constexpr std::string_view DarvikOpenGuessScreen = "DarvikOpenGuessScreen";
    static constexpr std::string_view DarvikLoginSuccessAtStep = "DarvikLoginSuccessAtStep";
    static constexpr std::string_view DarvikClaimQuest = "DarvikClaimQuest";
    static constexpr std::string_view DarvikInteractContract = "DarvikInteractContract";
    static constexpr std::string_view Slot1Feature = "Slot1Feature";
    static constexpr std::string_view QuestFeature = "QuestFeature";
    static constexpr std::string_view DailyFeature = "DailyFeature";
    static constexpr std::string_view Slot2Feature = "Slot2Feature";
    static constexpr std::string_view Slot3Feature = "Slot3Feature";

    // Must stay below the constants, since its initializer can use only members already declared.
    // The size is written by hand: too many entries fail to compile, but too few leave empty names
    // at the end without an error. An exact search here does not find a full character event name,
    // because only the prefixes are listed.
    static constexpr std::array<std::string_view, 46> All{
        TutorialStep,
        TutorialCompleted,
        StartLevel,
        EndLevel,
        LevelEndScreen,
        LevelStar,
        UnlockFeature,
        UnlockCharacter,
        UnlockSlot,
        SelectCharacterLevel,
        SelectCharacter,
        SelectBoosterItem,
        SelectNumberBooster,
        BoosterCraftItem,
        BoosterCraftUser,
        CraftBoosterItem,
        ClaimMission,
        StarChestLevel,
        RateGame,
        OpenShop,
        ShopOpenChest,
        PurchaseIAPSuccess,
        PurchaseIAPFailed,
        RequestBannerAd,
        RequestInterstitialAd,
        RequestRewardAd,
        RequestInterstitialRewardAd,
        ShowBannerAd,
        ShowInterstitialAd,
        ShowRewardAd,
        ShowInterstitialRewardAd,
        BannerAdImpression,
        InterstitialAdImpression,
        RewardAdImpression,
        InterstitialRewardAdImpression,
        GetTimeAdReward,
        DarvikLoginStepShow,
        DarvikOpenGuessScreen,
        DarvikLoginSuccessAtStep,
        DarvikClaimQuest,
        DarvikInteractContract,
        Slot1Feature,
        QuestFeature,
        DailyFeature,
        Slot2Feature,
        Slot3Feature};
};

}  // namespace kuvo
