#pragma once
// The home screen's frame, and the plug-in points through which the home features of every layer
// fill it:
//   - pages: the content pages the navigation bar switches between (shop, characters, map,
//     inventory; the map is the default page), each built into its own area, which reaches up
//     under the top bar (a page keeps its controls out of the top TOP_BAR_HEIGHT units) and down
//     to the navigation bar;
//   - the top bar: a row across the top of the screen for the currency chips and buttons;
//   - the widgets areas: a column down each side of the screen, under the top bar, for the
//     home widgets (daily reward, missions, star chest);
//   - the navigation bar: a strip along the bottom, as high as its definition says;
//   - scene plug-ins: anything else the home scene needs (its popup layer, ...).
// A layer registers its parts once from its Register function (game/GameBoot.cpp calls them);
// every home scene is built with what is registered then. Until a navigation bar is registered,
// the default page is the screen.
//
//   HomeScreen::RegisterPage({ContentType::Shop, "ShopPage", [](engine::RectTransform& page) { ... }});
//   HomeScreen::RegisterTopBarPlugin("Currencies", [](engine::RectTransform& bar) { ... });
//
// Objects: Canvas/SafeArea/{Pages/<page names>, TopBar, WidgetsLeft, WidgetsRight, NavigationBar}.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/core/types/ContentType.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace kuvo {

class HomeScreen final : public engine::Component {
public:
    using AreaBuilder = std::function<void(engine::RectTransform& area)>;

    struct PageDefinition {
        ContentType Type = ContentType::None;
        std::string Name;        // the page's object under Pages
        AreaBuilder Build;       // fills the page once, when the scene is built
        AreaBuilder OnSelected;  // each time the page becomes the one shown
    };
    struct NavigationBarDefinition {
        float Height = 0.0f;  // canvas units taken from the bottom of the safe area
        std::function<void(engine::RectTransform& bar, HomeScreen& home)> Build;
    };
    using WidgetsBuilder = std::function<void(engine::RectTransform& left, engine::RectTransform& right)>;
    using ScenePlugin = std::function<void(engine::Scene& scene, HomeScreen& home)>;

    static constexpr ContentType DEFAULT_PAGE = ContentType::Map;
    static constexpr float TOP_BAR_HEIGHT = 96.0f;  // canvas units
    static constexpr float WIDGETS_WIDTH = 128.0f;  // each side column

    // ---- Registration (a name or type registered again replaces the earlier one) ----
    static void RegisterPage(PageDefinition page);
    static void RegisterTopBarPlugin(std::string name, AreaBuilder build);
    static void RegisterWidgetsPlugin(std::string name, WidgetsBuilder build);
    static void RegisterNavigationBar(NavigationBarDefinition bar);
    static void RegisterScenePlugin(std::string name, ScenePlugin plugin);
    // Forgets every registration (tests).
    static void ClearRegistrations();

    // Builds the frame on `scene`'s canvas and runs every registered part into it.
    static HomeScreen& Build(engine::Scene& scene);

    // ---- The built screen ----
    // The home screen of the active scene, or null.
    static HomeScreen* Find();
    // Shows the page of that type and hides the others; its OnSelected runs. False (nothing
    // changes) when no page of that type is registered.
    bool ShowPage(ContentType type);
    ContentType GetShownPage() const { return shownPage; }
    engine::RectTransform* FindPage(ContentType type) const;
    engine::RectTransform* GetTopBar() const { return topBar.Resolve(); }
    engine::RectTransform* GetWidgetsLeft() const { return widgetsLeft.Resolve(); }
    engine::RectTransform* GetWidgetsRight() const { return widgetsRight.Resolve(); }
    engine::RectTransform* GetNavigationBar() const { return navigationBar.Resolve(); }

    // Without a navigation bar to choose, the default page shows.
    void Start() override;

private:
    struct BuiltPage {
        ContentType Type;
        engine::Handle<engine::RectTransform> Area;
    };
    engine::Handle<engine::RectTransform> topBar;
    engine::Handle<engine::RectTransform> widgetsLeft;
    engine::Handle<engine::RectTransform> widgetsRight;
    engine::Handle<engine::RectTransform> navigationBar;
    std::vector<BuiltPage> pages;
    ContentType shownPage = ContentType::None;
    bool hasNavigationBar = false;
};

}  // namespace kuvo
