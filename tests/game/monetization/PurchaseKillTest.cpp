// A paid purchase survives the game being killed at the worst moments: a child process buys,
// the test kills it with SIGKILL before or right after the shop's grant was saved, and the next
// start grants the purchase exactly once.
#include "StoreFixture.h"

#include "engine/host/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/TempDir.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kuvo::testing_store {
namespace {

constexpr const char* GRANTS_KEY = "TEST_GRANTS";

enum class KillPoint { BeforeTheGrant, AfterTheGrantWasSaved };

int Grants() { return std::atoi(engine::PlayerPrefs::GetString(GRANTS_KEY, "0").c_str()); }

// The shop as far as this test needs it: it grants what it hears of by counting it, saved at
// once. In the child it tells the test where it is and waits there to be killed.
class GrantingShop final : public engine::Component {
public:
    std::optional<KillPoint> StopAt;
    int Signal = -1;
    void Listen() {
        granted = IAPManager::OnInAppPurchaseCompleted.AddListener(*this, [this] { Grant(); });
    }

private:
    void Grant() {
        if (StopAt == KillPoint::BeforeTheGrant) WaitToBeKilled();
        engine::PlayerPrefs::SetString(GRANTS_KEY, std::to_string(Grants() + 1));
        engine::PlayerPrefs::Save();
        if (StopAt == KillPoint::AfterTheGrantWasSaved) WaitToBeKilled();
    }
    void WaitToBeKilled() const {
        const char here = 'k';
        if (write(Signal, &here, 1) != 1) _exit(5);
        for (;;) pause();
    }
    engine::Subscription granted;
};

// One start of the game on `dataDir`: the manager on a local store that buys at once, and the
// shop listening. Returns the shop; the host lives as long as `host`.
GrantingShop& StartGame(std::unique_ptr<engine::HeadlessHost>& host, const std::string& dataDir) {
    IAPManager::ResetState();
    engine::OnlineServices::Reset();
    engine::HeadlessHostOptions options;
    options.DataDir = dataDir;
    host = std::make_unique<engine::HeadlessHost>(options);
    engine::SceneManager::RegisterScene("KillTestScene", [](engine::Scene&) {});
    host->Boot("KillTestScene");
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    GrantingShop& shop = scene.CreateGameObject("Shop").AddComponent<GrantingShop>();
    shop.Listen();
    IAPManager& manager = scene.CreateGameObject("IAPManager").AddComponent<IAPManager>();
    manager._IAPSetting = TestCatalogue();
    manager.Store = engine::LocalStore::Create(InstantStore(), LocalStoreCatalogue(*manager._IAPSetting));
    IAPManager::Initialize();
    host->StepFrames(2);
    return shop;
}

// Buys gems in a child process and kills it at `point`.
void BuyAndKillAt(const std::string& dataDir, KillPoint point) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        std::unique_ptr<engine::HeadlessHost> host;
        GrantingShop& shop = StartGame(host, dataDir);
        shop.StopAt = point;
        shop.Signal = pipeFds[1];
        const auto* const* gems = IAPManager::products.Find("gems_100");
        if (gems == nullptr) _exit(4);
        IAPManager::PurchaseProduct(*gems);
        _exit(3);  // the shop never answered
    }
    close(pipeFds[1]);
    pollfd wait{pipeFds[0], POLLIN, 0};
    const bool reached = poll(&wait, 1, 20000) == 1;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    ASSERT_TRUE(reached) << "the child never reached the grant (exit status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

class PurchaseKillTest : public ::testing::TestWithParam<KillPoint> {
protected:
    void TearDown() override {
        host.reset();
        IAPManager::ResetState();
        engine::OnlineServices::Reset();
    }
    testing_support::TempDir data{"fruitbite-kill"};
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_P(PurchaseKillTest, ThePaidPurchaseIsGrantedExactlyOnceOnTheNextStarts) {
    BuyAndKillAt(data.Path(), GetParam());
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        StartGame(host, data.Path());
        EXPECT_EQ(Grants(), 1);
        ASSERT_NE(IAPManager::Instance(), nullptr);
        EXPECT_TRUE(IAPManager::Instance()->Store->GetPendingPurchases().empty());
        host.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(KilledAt, PurchaseKillTest,
                         ::testing::Values(KillPoint::BeforeTheGrant, KillPoint::AfterTheGrantWasSaved),
                         [](const auto& info) {
                             return info.param == KillPoint::BeforeTheGrant ? std::string("BeforeTheGrant")
                                                                            : std::string("AfterTheGrantWasSaved");
                         });

}  // namespace
}  // namespace kuvo::testing_store
