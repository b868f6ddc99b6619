#pragma once
// A headless run for the ad facade and pacing: ten frames a second, the facade and pacing
// components on their persistent object, analytics recorded, a data store whose highest level
// reached the test sets, and every static of the ads reset on both ends.
#include "engine/core/GameObject.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/db/DBStore.h"
#include "game/core/save/DataManager.h"
#include "game/monetization/AdFactory.h"
#include "game/monetization/AdFlow.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kuvo::testing_ads {

// What reaches the analytics back end, as "name=value".
class RecordingAnalytics final : public AnalyticService {
public:
    std::vector<std::string> Sent;
    void LogEvent(std::string_view n, std::string_view d) override {
        Sent.push_back(std::string(n) + "=" + std::string(d));
    }
};

// An adapter the test drives by hand: it counts what the facade asks and raises what the test says.
class FakeAdService final : public AdService {
public:
    bool Available = true;
    int Initializes = 0, Requests = 0, Interstitials = 0, Rewards = 0, BannerShows = 0, BannerHides = 0;
    void Initialize() override { ++Initializes; }
    bool IsAvailable() override { return Available; }
    void RequestAd() override { ++Requests; }
    void ShowBanner() override { ++BannerShows; }
    void HideBanner() override { ++BannerHides; }
    void ShowInterstitialAd() override { ++Interstitials; }
    void ShowRewardAd() override { ++Rewards; }
};

inline engine::HeadlessHostOptions TenthSecondFrames() {
    engine::HeadlessHostOptions options;
    options.FixedDelta = 0.1f;
    return options;
}

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        engine::GameObject& object = scene.AddObject("AdFactory");
        factory = &object.AddComponent<AdFactory>();
        flow = &object.AddComponent<AdFlow>();
        analytics = &scene.AddObject("Analytics").AddComponent<AnalyticManager>();
        analytics->IsActiveAnalytic = true;
        recorder = std::make_shared<RecordingAnalytics>();
        AnalyticManager::CurrentService = recorder;
        store = std::make_unique<DBStore>(DBStore::Catalogues{});
        DBStore::SetCurrent(store.get());
        SetMaxLevel(1);
    }
    void TearDown() override {
        ResetAll();
        DBStore::SetCurrent(nullptr);
    }
    static void ResetAll() {
        AdFactory::ResetState();
        AdFactory::SetLevelHooks({});
        AdFlow::ResetState();
        AdFlow::SetAdBreakOpener(nullptr);
        AnalyticManager::ResetState();
        TutorialManager::IsTutorial = false;
        SaveLoadSystem::DataManager::gameDB = {};
    }

    void SetMaxLevel(int level) { store->MAP_SCROLLING().MaxLevelReached = level; }
    // Seconds of game time, in frames of 0.1 s.
    void Step(float seconds) { scene.StepFrames(static_cast<int>(seconds * 10.0f + 0.5f)); }
    // The facade with `service` as its one adapter, started.
    void StartWith(std::shared_ptr<AdService> service) {
        factory->ListAdService = {std::move(service)};
        AdFactory::Initialize();
    }
    // Pacing started and run out: an ad break is due.
    void MakeAdBreakDue() {
        SetMaxLevel(2);
        AdFlow::OnLoadAdSetting();
        Step(SaveLoadSystem::DataManager::gameDB.adSessionConfig.InterstialAdTime + 0.2f);
        ASSERT_TRUE(AdFlow::CanShowInterstialAd);
    }
    // Analytics sent since the last call.
    std::vector<std::string> TakeSent() { return std::exchange(recorder->Sent, {}); }

    testing_support::TestScene scene{TenthSecondFrames()};
    AdFactory* factory = nullptr;
    AdFlow* flow = nullptr;
    AnalyticManager* analytics = nullptr;
    std::shared_ptr<RecordingAnalytics> recorder;
    std::unique_ptr<DBStore> store;
};

}  // namespace kuvo::testing_ads
