// The stand-ins' own screens as a player sees them, drawn headless over a plain game screen at
// 1280×720 and 720×1280 and saved as PNGs in the build folder (tests/service_*.png): the
// full-screen ad, the store's purchase confirmation and the banner strip. A finger reaches the
// panel's buttons and nothing of the game below it.
#include "engine/driver/CanvasElements.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalStore.h"
#include "engine/services/ServicePanel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

// Accepts the store's callbacks and does nothing with them; the purchase here is left unanswered,
// so only the panel matters.
class NullListener final : public IStoreListener {
public:
    void OnInitialized(IStoreController&) override {}
    void OnInitializeFailed(InitializationFailureReason, const std::string&) override {}
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent&) override {
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const StoreProduct&, PurchaseFailureReason) override {}
};

class ServicePanelsRender : public ::testing::TestWithParam<glm::ivec2> {
protected:
    // The order is fixed by dependence: the window supplies the OpenGL context that the renderer
    // needs, and the frame and screen sizes are set before the scene is built.
    void SetUp() override {
        WindowSettings settings;
        settings.Title = "service panels";
        // The hidden window's own size doesn't matter, since the frame is drawn at the size given
        // by the test parameter.
        settings.Width = 64;
        settings.Height = 64;
        settings.Hidden = true;
        settings.Resizable = false;
        window = Window::Create(settings);
        // Skipping leaves SetUp here and the test body is not run, but TearDown still is, with
        // renderer and scene still null.
        if (!window) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (SDL_VIDEODRIVER=offscreen needs EGL)";
        const glm::ivec2 size = GetParam();
        renderer = Renderer::Create(nullptr, size);
        ASSERT_NE(renderer, nullptr);
        renderer->SetFrameSize(size);
        Screen::SetSize(size.x, size.y);
        EventSystem::Reset();
        scene = std::make_unique<testing_support::TestScene>();
        BuildGameScreen();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: scene objects go while the renderer lives, and
        // the renderer while its context does.
        scene.reset();
        EventSystem::Reset();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        if (renderer != nullptr) Renderer::Destroy();
        window.reset();
    }

    // A game screen under the panels: a coloured background and a button in the middle.
    void BuildGameScreen() {
        GameObject& root = scene->GetScene().CreateUIObject("Game");
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.referenceResolution = ServicePanel::REFERENCE_RESOLUTION;
        canvas.matchWidthOrHeight = 0.5f;
        GameObject& background = scene->GetScene().CreateUIObject("Background", &root.GetTransform());
        // The cast is unchecked and relies on CreateUIObject giving its objects a RectTransform.
        static_cast<RectTransform&>(background.GetTransform()).Stretch();
        // Red at 0.98 is about 250 of 255; the pixel checks lean on this, taking above 200 for the
        // bare game and below 80 for something dark over it.
        background.AddComponent<Image>().SetColor({0.98f, 0.78f, 0.35f, 1.0f});
        ServicePanel::MakeButton(root.GetTransform(), "BtnPlay", "Play", {0.0f, 0.0f}, {260.0f, 90.0f},
                                 {0.20f, 0.70f, 0.35f, 1.0f}, [] {});
    }

    void DrawAndSave(const std::string& name) {
        // These frames also let work with a zero delay finish: the banner test steps none of its
        // own before this.
        scene->StepFrames(3);
        UISystem::UpdateCanvases();
        UISystem::DrawCanvases(renderer->GetCanvas());
        renderer->RenderFrame();
        const glm::ivec2 size = GetParam();
        const std::string path = (std::filesystem::current_path() /
                                  (name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"))
                                     .string();
        // A failure here ends only this helper, not the test that called it.
        ASSERT_TRUE(Screenshot::SaveLastFrame(path));
        EXPECT_GT(std::filesystem::file_size(path), 5000u);
    }

    static std::vector<std::string> Reachable() {
        std::vector<std::string> paths;
        for (const CanvasElement& e : CanvasElements::FindReachable()) paths.push_back(e.Path);
        return paths;
    }
    static bool Has(const std::vector<std::string>& paths, const std::string& path) {
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }

    std::unique_ptr<Window> window;
    // Not owned by this pointer: it is freed through Renderer::Destroy in TearDown.
    Renderer* renderer = nullptr;
    std::unique_ptr<testing_support::TestScene> scene;
};

TEST_P(ServicePanelsRender, TheAdCoversTheGameAndOnlyItsCloseButtonCanBePressed) {
    LocalAdNetworkSettings quick;
    quick.InitializeDelay = 0.0f;
    quick.Rewarded.LoadDelay = 0.0f;
    auto network = LocalAdNetwork::Create(quick);
    network->Initialize(nullptr);
    std::shared_ptr<FullScreenAd> ad;
    // The callback writes to the local ad by reference when the load ends; its error is ignored
    // because an ad that didn't load stays null, which the assertion below catches.
    network->LoadAd(AdFormat::Rewarded, "unit", AdRequest{},
                    [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
    scene->StepFrames(3);
    ASSERT_NE(ad, nullptr);
    // Checked before Show, so that the button's absence later can be put down to the ad.
    EXPECT_TRUE(Has(Reachable(), "Game/BtnPlay"));
    ad->Show([] {});
    DrawAndSave("service_ad");
    const auto reachable = Reachable();
    EXPECT_TRUE(Has(reachable, "AdPanel/Card/BtnClose"));
    EXPECT_FALSE(Has(reachable, "Game/BtnPlay"));
    // The dim layer darkens the game: a corner pixel is far from the game's bright background.
    const glm::u8vec4 corner = renderer->ReadPixel(4, 4);
    EXPECT_LT(corner.r, 80);
}

TEST_P(ServicePanelsRender, TheConfirmationCoversTheGameWithBuyAndCancel) {
    LocalStoreSettings settings;
    auto store = LocalStore::Create(settings, {{"sku.pack", "Starter Pack", 1.99}});
    PurchaseConfiguration configuration;
    configuration.AddProduct("starter_pack", StoreProductType::Consumable, {{"GooglePlay", "sku.pack"}});
    auto listener = std::make_shared<NullListener>();
    store->Initialize(listener, configuration);
    store->InitiatePurchase("starter_pack");
    // The default settings ask for confirmation, so the panel is up without a frame being stepped.
    ASSERT_TRUE(store->IsAskingConfirmation());
    DrawAndSave("service_store");
    const auto reachable = Reachable();
    EXPECT_TRUE(Has(reachable, "StorePanel/Card/BtnBuy"));
    EXPECT_TRUE(Has(reachable, "StorePanel/Card/BtnCancel"));
    EXPECT_FALSE(Has(reachable, "Game/BtnPlay"));
}

TEST_P(ServicePanelsRender, TheBannerIsAStripAlongTheBottomThatLeavesTheGamePressable) {
    LocalAdNetworkSettings quick;
    quick.InitializeDelay = 0.0f;
    quick.Banner.LoadDelay = 0.0f;
    auto network = LocalAdNetwork::Create(quick);
    network->Initialize(nullptr);
    auto banner = network->CreateBannerView("unit", AdSize::Banner, AdPosition::Bottom);
    // The banner shows itself once loaded; no Show call follows, only the frames in DrawAndSave.
    banner->LoadAd(AdRequest{});
    DrawAndSave("service_banner");
    ASSERT_TRUE(network->IsBannerVisible());
    EXPECT_TRUE(Has(Reachable(), "Game/BtnPlay"));
    const glm::ivec2 size = GetParam();
    // Both samples lie on the middle column, 4 pixels in from an edge: at 1280×720 they are (640,
    // 4) in the strip and (640, 716) on the bare background.
    const glm::u8vec4 bottom = renderer->ReadPixel(size.x / 2, 4);  // (0, 0) is the bottom-left corner
    const glm::u8vec4 top = renderer->ReadPixel(size.x / 2, size.y - 4);
    EXPECT_LT(bottom.r, 80);
    EXPECT_GT(top.r, 200);
}

INSTANTIATE_TEST_SUITE_P(Screens, ServicePanelsRender, ::testing::Values(glm::ivec2{1280, 720}, glm::ivec2{720, 1280}),
                         [](const auto& info) {
                             // Gives suffixes such as 1280x720; GoogleTest allows only letters,
                             // digits and underscores in them.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace engine
