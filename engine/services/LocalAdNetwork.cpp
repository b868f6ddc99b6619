/*
 * Plays an ad network on this machine, with timers and random rolls in place of a server. Loads
 * asked for before the network is ready wait in waitingForReady; after that each one waits out its
 * format's delay on the shared scheduler, then a roll of the fill rate decides the answer. A
 * full-screen ad goes back to its caller, whose Show passes it to Open; a frame tick counts it
 * down and Finish ends it. A banner view manages its own strip. Timers, ads and views hold the
 * network weakly, so none of them keeps it alive.
 */
#include "engine/services/LocalAdNetwork.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/PopupLayerRegistry.h"
#include "engine/services/ServicePanel.h"
#include "engine/services/ServiceSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "RewardedInterstitial";
    }
    // Reached only by a value outside the enum, since each format returns above.
    return "Unknown";
}

// ---- settings ---------------------------------------------------------------------------

const LocalAdFormatSettings& LocalAdNetworkSettings::For(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner: return Banner;
        case AdFormat::Interstitial: return Interstitial;
        case AdFormat::Rewarded: return Rewarded;
        case AdFormat::RewardedInterstitial: return RewardedInterstitial;
    }
    // A value outside the enum gets the interstitial's settings, so the function has a reference
    // to return for any input.
    return Interstitial;
}

namespace {

// Fills one format's settings in place. A missing or null field leaves `out` at its defaults
// without a problem; a field of another type is recorded as one and leaves the defaults too.
void ReadFormat(ContentReader& reader, const ContentJson& document, std::string_view field,
                LocalAdFormatSettings& out) {
    const auto found = document.find(field);
    if (found == document.end() || found->is_null()) return;
    if (!found->is_object()) {
        reader.AddProblemAt(field, "is not an object");
        return;
    }
    reader.Within(field, [&] {
        service_settings::ReadRate(reader, *found, "FillRate", out.FillRate);
        service_settings::ReadDelay(reader, *found, "LoadDelay", out.LoadDelay);
    });
}

}  // namespace

LocalAdNetworkSettings LocalAdNetworkSettings::Read(const ContentJson& document, ContentReader& reader) {
    LocalAdNetworkSettings s;
    // Without an object there are no members to look up, so one problem is recorded and the
    // defaults come back whole.
    if (!document.is_object()) {
        reader.AddProblem("the ad network settings are not an object");
        return s;
    }
    service_settings::ReadDelay(reader, document, "InitializeDelay", s.InitializeDelay);
    ReadFormat(reader, document, "Banner", s.Banner);
    ReadFormat(reader, document, "Interstitial", s.Interstitial);
    ReadFormat(reader, document, "Rewarded", s.Rewarded);
    ReadFormat(reader, document, "RewardedInterstitial", s.RewardedInterstitial);
    service_settings::ReadRate(reader, document, "ShowFailureRate", s.ShowFailureRate);
    service_settings::ReadLength(reader, document, "InterstitialLength", s.InterstitialLength);
    service_settings::ReadLength(reader, document, "RewardedLength", s.RewardedLength);
    service_settings::ReadDelay(reader, document, "BannerRefreshInterval", s.BannerRefreshInterval);
    return s;
}

// ---- full-screen ads --------------------------------------------------------------------

class LocalFullScreenAd final : public FullScreenAd, public std::enable_shared_from_this<LocalFullScreenAd> {
public:
    // One ad for one showing. The caller that loaded it owns it; the network keeps only a weak
    // pointer, even while the ad is on screen.
    LocalFullScreenAd(std::weak_ptr<LocalAdNetwork> network, AdFormat format)
        : network(std::move(network)), format(format) {}

    AdFormat GetFormat() const override { return format; }
    // Tells only that the ad is unspent and its network alive. Show can still fail, by the failure
    // roll or because another ad is on screen.
    bool CanShowAd() const override { return !used && !network.expired(); }

    // Each way out raises an event: a failure with its reason, or opened and then the impression.
    // The reward callback is handed to the network, which calls it from Finish.
    void Show(std::function<void()> onUserEarnedReward) override {
        std::shared_ptr<LocalAdNetwork> owner = network.lock();
        if (owner == nullptr) return Fail("the ad network has gone");
        if (used) return Fail("the ad was shown already");
        // Set before the roll and before Open, so a show that fails in either still spends the ad
        // and the caller has to load another.
        used = true;
        if (LocalAdNetwork::Roll(owner->settings.ShowFailureRate)) return Fail("the ad failed to open");
        // shared_from_this needs the ad to be held by a shared_ptr, which is how LoadAd makes it.
        if (!owner->Open(shared_from_this(), std::move(onUserEarnedReward))) return Fail("another ad is on screen");
        OnAdFullScreenContentOpened.Invoke();
        OnAdImpressionRecorded.Invoke();
    }

private:
    void Fail(const char* why) { OnAdFullScreenContentFailed.Invoke(AdError{why}); }

    std::weak_ptr<LocalAdNetwork> network;
    AdFormat format;
    bool used = false;
};

// ---- banners ----------------------------------------------------------------------------

class LocalBannerView final : public BannerView, public std::enable_shared_from_this<LocalBannerView> {
public:
    LocalBannerView(std::weak_ptr<LocalAdNetwork> network, AdPosition position)
        : network(std::move(network)), position(position) {}
    // The view owns its strip, so letting go of the view takes the banner off the screen and
    // cancels the refresh it had scheduled.
    ~LocalBannerView() override {
        if (GameObject* object = strip.Resolve()) Destroy(object);
        if (auto owner = network.lock()) owner->scheduler.Cancel(refreshId);
    }

    void LoadAd(const AdRequest&) override {
        std::shared_ptr<LocalAdNetwork> owner = network.lock();
        // One load at a time for each view: a second request before the answer is dropped, with no
        // event of its own.
        if (owner == nullptr || loading) return;
        loading = true;
        ++owner->pendingLoads;
        std::weak_ptr<LocalBannerView> self = weak_from_this();
        // Two waits in a row: first for the network to be ready, then for the banner's load delay.
        // Both hold the view weakly, so a pending load doesn't keep a dropped view alive.
        owner->WhenReady([self] {
            auto view = self.lock();
            auto net = view ? view->network.lock() : nullptr;
            if (net == nullptr) return;
            net->scheduler.After(net->settings.Banner.LoadDelay, [self] {
                if (auto v = self.lock()) v->Answer();
            });
        });
    }
    void Show() override {
        hidden = false;
        Refresh();
    }
    void Hide() override {
        hidden = true;
        Refresh();
    }
    bool IsLoaded() const override { return loaded; }
    bool IsVisible() const override { return loaded && !hidden; }

private:
    // Ends the load begun by LoadAd. `loading` is cleared before the events are raised, so a
    // listener can ask for the next load from inside them.
    void Answer() {
        std::shared_ptr<LocalAdNetwork> owner = network.lock();
        if (owner == nullptr) return;
        loading = false;
        --owner->pendingLoads;
        if (!LocalAdNetwork::Roll(owner->settings.Banner.FillRate)) {
            // A refresh that finds nothing keeps the banner it had.
            OnBannerAdLoadFailed.Invoke(AdError{"no ad to fill the banner"});
            return;
        }
        loaded = true;
        // Each filled load owes one impression. Refresh pays it when the banner is visible, so a
        // banner filled while hidden counts only once Show is called.
        impressionDue = true;
        std::weak_ptr<LocalBannerView> self = weak_from_this();
        // Each successful answer schedules the next load, so the refresh is a chain of single
        // timers. With an interval of 0 the banner stays as it is until the caller loads again.
        if (owner->settings.BannerRefreshInterval > 0.0f)
            refreshId = owner->scheduler.After(owner->settings.BannerRefreshInterval, [self] {
                if (auto v = self.lock()) v->LoadAd(AdRequest{});
            });
        // Comes before the loaded event, so listeners find the strip already up, and a visible
        // banner reports its impression first.
        Refresh();
        OnBannerAdLoaded.Invoke();
    }

    // Brings the strip in line with IsVisible. The strip is built the first time it is needed, and
    // again if its handle no longer resolves; hiding only deactivates it.
    void Refresh() {
        const bool visible = IsVisible();
        GameObject* object = strip.Resolve();
        if (object == nullptr && visible) object = &Build();
        if (object != nullptr) object->SetActive(visible);
        if (visible && impressionDue) {
            impressionDue = false;
            OnAdImpressionRecorded.Invoke();
        }
    }

    // Builds the strip and leaves its handle in `strip`, where Refresh and the destructor find it.
    GameObject& Build() {
        GameObject& root =
            ServicePanel::Overlay(LocalAdNetwork::BANNER_NAME, ServicePanel::BANNER_SORTING_ORDER, false);
        Image& band =
            ServicePanel::Rounded(root.GetTransform(), "Strip", {0.0f, 0.0f}, {0.0f, 0.0f}, ServicePanel::STRIP, 2.0f);
        auto& rect = static_cast<RectTransform&>(band.GetGameObject().GetTransform());
        // Anchors and pivot share one edge: y is 1 for the top and 0 for any other position. The
        // anchors run from x 0 to 1, so a size delta of 0 gives the full width and 64 is the
        // height.
        const bool top = position == AdPosition::Top;
        rect.SetAnchors({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f});
        rect.SetPivot({0.5f, top ? 1.0f : 0.0f});
        rect.SetSizeDelta({0.0f, 64.0f});
        rect.SetAnchoredPosition({0.0f, 0.0f});
        Image& badge = ServicePanel::Rounded(band.GetGameObject().GetTransform(), "Badge", {56.0f, 34.0f}, {0.0f, 0.0f},
                                             ServicePanel::ACCENT, 8.0f);
        auto& badgeRect = static_cast<RectTransform&>(badge.GetGameObject().GetTransform());
        badgeRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        badgeRect.SetAnchoredPosition({48.0f, 0.0f});
        ServicePanel::Label(badge.GetGameObject().GetTransform(), "Label", "Ad", 20.0f, {0.0f, 0.0f}, Colors::WHITE,
                            true);
        ServicePanel::Label(band.GetGameObject().GetTransform(), "Text", "Banner ad", 24.0f, {0.0f, 0.0f},
                            Color{0.86f, 0.88f, 0.92f, 1.0f});
        strip = Handle<GameObject>(&root);
        return root;
    }

    std::weak_ptr<LocalAdNetwork> network;
    AdPosition position;
    bool loading = false;
    bool loaded = false;
    bool hidden = false;  // a fresh view shows itself once loaded, as a network's banner does
    bool impressionDue = false;
    uint64_t refreshId = 0;
    Handle<GameObject> strip;
};

// ---- the network ------------------------------------------------------------------------

std::shared_ptr<LocalAdNetwork> LocalAdNetwork::Create(LocalAdNetworkSettings settings) {
    // The constructor is private, out of make_shared's reach, hence the plain `new`. The network
    // has to live in a shared_ptr, because its timers are built on weak_from_this.
    std::shared_ptr<LocalAdNetwork> network(new LocalAdNetwork(settings));
    std::weak_ptr<LocalAdNetwork> weak = network;
    // The network owns this registration, so the callback holds it weakly; a shared pointer here
    // would form a cycle and the network would never be destroyed.
    network->driverLayer = PopupLayerRegistry::Register(DRIVER_LAYER, [weak] {
        PopupLayerState state;
        if (auto n = weak.lock(); n && n->showing.Active) state.Popups.push_back({PANEL_NAME, PopupPhase::Shown});
        return state;
    });
    return network;
}

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings) : settings(settings) {}

// Takes down an open panel without going through Finish, so neither the closed event nor the
// reward is raised.
LocalAdNetwork::~LocalAdNetwork() {
    if (GameObject* panel = showing.Panel.Resolve()) Destroy(panel);
}

// True for about `rate` of the calls: 0.25 wins when the random value is below 0.25. Zero,
// negative and NaN rates lose and rates from 1 up win, both without drawing a random number.
bool LocalAdNetwork::Roll(float rate) {
    if (!(rate > 0.0f)) return false;
    if (rate >= 1.0f) return true;
    return Random::Value() < rate;
}

void LocalAdNetwork::Initialize(std::function<void()> onReady) {
    // Done before the early return, so a repeated call still gets its callback: queued while the
    // network starts, at once when it is ready.
    if (onReady) WhenReady(std::move(onReady));
    if (ready || initializing) return;
    initializing = true;
    std::weak_ptr<LocalAdNetwork> self = weak_from_this();
    scheduler.After(settings.InitializeDelay, [self] {
        if (auto n = self.lock()) n->BecomeReady();
    });
}

void LocalAdNetwork::BecomeReady() {
    initializing = false;
    // Set before the waiting calls run, so a call that asks for another load goes straight through
    // WhenReady and isn't queued again.
    ready = true;
    // Moved into a local list, because a call may reach back into the network while the loop is
    // still walking it.
    std::vector<std::function<void()>> calls = std::move(waitingForReady);
    waitingForReady.clear();
    for (auto& call : calls)
        if (call) call();
}

// Once the network is ready the call runs inside this function, before the caller goes on; until
// then calls keep their order of arrival.
void LocalAdNetwork::WhenReady(std::function<void()> call) {
    if (ready) {
        call();
        return;
    }
    waitingForReady.push_back(std::move(call));
}

// Before the network is ready a load only queues. With the default settings, a load asked for
// together with Initialize is answered after about 1 second: 0.5 to become ready and 0.5 of load
// delay.
void LocalAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId, const AdRequest&, LoadCallback done) {
    if (format == AdFormat::Banner) {
        Debug::LogWarning("A banner is loaded through its banner view, not LoadAd");
        if (done) done(nullptr, AdError{"banners load through their view"});
        return;
    }
    ++pendingLoads;
    std::weak_ptr<LocalAdNetwork> self = weak_from_this();
    // `mutable` lets the callback be moved on into the timer; a const capture would be copied
    // instead.
    WhenReady([self, format, adUnitId, done = std::move(done)]() mutable {
        auto n = self.lock();
        if (n == nullptr) return;
        n->scheduler.After(n->settings.For(format).LoadDelay, [self, format, adUnitId, done = std::move(done)] {
            auto net = self.lock();
            if (net == nullptr) return;
            // Lowered before the callback, so a caller that reads the pending count there no
            // longer sees this load in it.
            --net->pendingLoads;
            // The settings are read when the answer falls due, so a fill rate changed by
            // SetSettings also applies to loads already on their way.
            if (!Roll(net->settings.For(format).FillRate)) {
                if (done) done(nullptr, AdError{"no ad to fill the request"});
                return;
            }
            if (done) done(std::make_shared<LocalFullScreenAd>(self, format), std::nullopt);
        });
    });
}

std::shared_ptr<BannerView> LocalAdNetwork::CreateBannerView(const std::string&, AdSize, AdPosition position) {
    auto view = std::make_shared<LocalBannerView>(weak_from_this(), position);
    // The list holds views weakly, so each new view is the occasion to drop the entries of those
    // that are gone.
    std::erase_if(banners, [](const std::weak_ptr<LocalBannerView>& b) { return b.expired(); });
    banners.push_back(view);
    return view;
}

std::optional<AdFormat> LocalAdNetwork::GetShowingFormat() const {
    // Format reads Interstitial even when nothing is showing, so Active has to decide.
    if (!showing.Active) return std::nullopt;
    return showing.Format;
}

bool LocalAdNetwork::IsBannerVisible() const {
    for (const auto& weak : banners)
        if (auto b = weak.lock(); b && b->IsVisible()) return true;
    return false;
}

// Fills `showing`, builds the panel and starts the frame tick. A refusal leaves the ad on screen
// untouched.
bool LocalAdNetwork::Open(const std::shared_ptr<LocalFullScreenAd>& ad, std::function<void()> onUserEarnedReward) {
    if (showing.Active) return false;
    showing = Showing{};
    showing.Active = true;
    showing.Ad = ad;
    showing.Format = ad->GetFormat();
    // Must be set before BuildPanel, which writes the first countdown from it: by default 5 for an
    // interstitial and 15 for both rewarded formats.
    showing.SecondsLeft =
        showing.Format == AdFormat::Interstitial ? settings.InterstitialLength : settings.RewardedLength;
    showing.OnUserEarnedReward = std::move(onUserEarnedReward);
    BuildPanel(showing.Format);
    std::weak_ptr<LocalAdNetwork> self = weak_from_this();
    showing.TickId = scheduler.EveryFrame([self](float dt) {
        if (auto n = self.lock()) n->TickShowing(dt);
    });
    return true;
}

void LocalAdNetwork::TickShowing(float deltaTime) {
    if (!showing.Active) return;
    showing.SecondsLeft -= deltaTime;
    // Running out counts as watched to the end; this is the only path that can pay a reward.
    if (showing.SecondsLeft <= 0.0f) {
        Finish(true);
        return;
    }
    UpdateCountdownText();
}

void LocalAdNetwork::CloseShowingAd() {
    if (showing.Active) Finish(false);
}

void LocalAdNetwork::Finish(bool watchedToTheEnd) {
    // Clear the state first: the ad's listeners may show the next ad at once.
    Showing ended = std::move(showing);
    // Moving leaves a plain bool such as Active as it was, so without this reset Open would go on
    // refusing new ads.
    showing = Showing{};
    scheduler.Cancel(ended.TickId);
    if (GameObject* panel = ended.Panel.Resolve()) Destroy(panel);
    const bool rewarded = ended.Format == AdFormat::Rewarded || ended.Format == AdFormat::RewardedInterstitial;
    // Locked before the reward callback, so the ad lives on to raise its closed event even if that
    // callback drops the last pointer to it.
    std::shared_ptr<LocalFullScreenAd> ad = ended.Ad.lock();
    // The reward comes before the closed event, and it is paid even when the caller no longer
    // holds the ad.
    if (watchedToTheEnd && rewarded && ended.OnUserEarnedReward) ended.OnUserEarnedReward();
    if (ad != nullptr) ad->OnAdFullScreenContentClosed.Invoke();
}

void LocalAdNetwork::BuildPanel(AdFormat format) {
    GameObject& root = ServicePanel::Overlay(PANEL_NAME, ServicePanel::AD_SORTING_ORDER);
    RectTransform& card = ServicePanel::Card(root.GetTransform(), {620.0f, 420.0f});
    const bool rewarded = format != AdFormat::Interstitial;
    ServicePanel::Label(card, "Title", "Ad", 56.0f, {0.0f, 138.0f}, ServicePanel::TEXT, true);
    ServicePanel::Label(card, "Kind", rewarded ? "Rewarded ad" : "Interstitial ad", 26.0f, {0.0f, 78.0f},
                        ServicePanel::MUTED);
    Text& countdown = ServicePanel::Label(card, "Countdown", "", 72.0f, {0.0f, 4.0f}, ServicePanel::ACCENT, true);
    ServicePanel::Label(card, "Hint",
                        rewarded ? "Watch to the end to earn your reward" : "The game goes on when the ad ends", 22.0f,
                        {0.0f, -64.0f}, ServicePanel::MUTED);
    // The button's closure may outlive the network, so it holds it weakly and then does nothing.
    std::weak_ptr<LocalAdNetwork> self = weak_from_this();
    ServicePanel::MakeButton(card, "BtnClose", "Close", {0.0f, -142.0f}, {240.0f, 76.0f}, ServicePanel::NEUTRAL,
                             [self] {
                                 if (auto n = self.lock()) n->CloseShowingAd();
                             });
    // The handles must be stored before UpdateCountdownText, which finds its text through
    // `showing`.
    showing.Panel = Handle<GameObject>(&root);
    showing.Countdown = Handle<Text>(&countdown);
    UpdateCountdownText();
}

void LocalAdNetwork::UpdateCountdownText() {
    Text* text = showing.Countdown.Resolve();
    if (text == nullptr) return;
    // Rounded up, so 4.2 seconds left reads "5" and the last 0.3 still reads "1".
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, showing.SecondsLeft)));
    std::string value = std::to_string(seconds);
    // Runs each frame, so the text is set only when the whole second changes.
    if (text->GetText() != value) text->SetText(std::move(value));
}

}  // namespace engine
