/*
 * Collects the parts of the home screen in a static registry and assembles them into a frame
 * whenever a home scene is built. Build lays out the pages, side columns, top bar and navigation
 * strip in that order, calling the registered builders as it goes, and runs the scene plug-ins
 * last. The built screen keeps handles to its areas, and ShowPage switches between the pages by
 * activating one. The registry stays in use afterwards, because ShowPage takes the selection
 * callbacks from it, so clearing it also affects screens already built.
 */
#include "game/ui/home/HomeScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/UIFactory.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kuvo {

namespace {

// Named parts are kept in vectors and not in a map, because their order here is the order in which
// they are built.
struct Registry {
    std::vector<HomeScreen::PageDefinition> Pages;
    std::vector<std::pair<std::string, HomeScreen::AreaBuilder>> TopBar;
    std::vector<std::pair<std::string, HomeScreen::WidgetsBuilder>> Widgets;
    std::optional<HomeScreen::NavigationBarDefinition> NavigationBar;
    std::vector<std::pair<std::string, HomeScreen::ScenePlugin>> Scene;
};

Registry& Registered() {
    static Registry registry;
    return registry;
}

// A replaced part keeps its place: after putting "A", "B" and a new "A", the new "A" still runs
// before "B".
template <typename T> void Put(std::vector<std::pair<std::string, T>>& list, std::string name, T value) {
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
    if (found != list.end())
        found->second = std::move(value);
    else
        list.emplace_back(std::move(name), std::move(value));
}

engine::RectTransform& Area(engine::Transform& parent, std::string name) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// A column down one side, under the top bar, its widgets stacked from the top.
engine::RectTransform& WidgetsColumn(engine::RectTransform& safe, std::string name, bool left, float bottom) {
    const float margin = Theme::Get().Spacing.ScreenMargin;
    engine::VerticalLayoutGroup& column = UIFactory::Column(safe, std::move(name), -1.0f, /*fitContent=*/false);
    column.SetChildAlignment(left ? engine::TextAnchor::UpperLeft : engine::TextAnchor::UpperRight);
    auto& rect = static_cast<engine::RectTransform&>(column.GetTransform());
    // Both anchors sit on one side edge, so the x offsets set a fixed width while the height
    // follows the safe area. With a margin of 16 and a bottom of 120, the left column spans x 16
    // to 144, the right one -144 to -16 from the right edge, and both end 136 above the bottom.
    rect.SetAnchors({left ? 0.0f : 1.0f, 0.0f}, {left ? 0.0f : 1.0f, 1.0f});
    rect.SetPivot({left ? 0.0f : 1.0f, 0.5f});
    rect.SetOffsetMin({left ? margin : -margin - HomeScreen::WIDGETS_WIDTH, bottom + margin});
    rect.SetOffsetMax({left ? margin + HomeScreen::WIDGETS_WIDTH : -margin, -HomeScreen::TOP_BAR_HEIGHT});
    return rect;
}

// The bar's own ground, up to the screen's top edge (over a notch too), with a soft edge below, so
// the chips read clearly over whatever page scrolls under them.
void BarBacking(engine::RectTransform& bar) {
    const ThemePalette& palette = Theme::Get().Palette;
    auto decoration = [&bar](std::string name) -> engine::Image& {
        engine::RectTransform& rect = Area(bar, std::move(name));
        // The bar is a layout row, which would otherwise give this decoration a slot among the
        // chips.
        rect.GetGameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
        engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
        image.raycastTarget = false;
        return image;
    };
    engine::Image& edge = decoration("Edge");
    // Stretch puts the lower side 6 units beneath the bar, and the next line moves the upper side
    // down to the bar's bottom, which leaves a strip 6 units high.
    edge.GetRectTransform()->Stretch(0.0f, -6.0f, 0.0f, 0.0f);
    edge.GetRectTransform()->SetOffsetMax({0.0f, -HomeScreen::TOP_BAR_HEIGHT});
    edge.SetColor({0.0f, 0.0f, 0.0f, 0.12f});
    engine::Image& ground = decoration("Ground");
    // The negative top inset pushes the ground 400 units above the bar, past the safe area.
    ground.GetRectTransform()->Stretch(0.0f, 0.0f, 0.0f, -400.0f);
    ground.SetColor(palette.Background);
}

}  // namespace

// Pages are matched by type, not by name, and a replacement keeps the earlier page's position.
void HomeScreen::RegisterPage(PageDefinition page) {
    auto& pages = Registered().Pages;
    auto found = std::find_if(pages.begin(), pages.end(), [&](const PageDefinition& p) { return p.Type == page.Type; });
    if (found != pages.end())
        *found = std::move(page);
    else
        pages.push_back(std::move(page));
}

void HomeScreen::RegisterTopBarPlugin(std::string name, AreaBuilder build) {
    Put(Registered().TopBar, std::move(name), std::move(build));
}

void HomeScreen::RegisterWidgetsPlugin(std::string name, WidgetsBuilder build) {
    Put(Registered().Widgets, std::move(name), std::move(build));
}

void HomeScreen::RegisterNavigationBar(NavigationBarDefinition bar) { Registered().NavigationBar = std::move(bar); }

void HomeScreen::RegisterScenePlugin(std::string name, ScenePlugin plugin) {
    Put(Registered().Scene, std::move(name), std::move(plugin));
}

void HomeScreen::ClearRegistrations() { Registered() = Registry{}; }

HomeScreen& HomeScreen::Build(engine::Scene& scene) {
    const Registry& registry = Registered();
    engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, "Canvas");
    HomeScreen& home = canvas.GetGameObject().AddComponent<HomeScreen>();
    UIFactory::Background(canvas.GetTransform());
    engine::RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
    // A negative height counts as 0. With no bar registered the height is 0 as well, so the pages
    // and columns reach further down.
    const float navigationHeight = registry.NavigationBar ? std::max(0.0f, registry.NavigationBar->Height) : 0.0f;

    engine::RectTransform& pagesArea = Area(safe, "Pages");
    pagesArea.Stretch(0.0f, navigationHeight, 0.0f, 0.0f);
    for (const PageDefinition& definition : registry.Pages) {
        engine::RectTransform& page = Area(pagesArea, definition.Name.empty() ? "Page" : definition.Name);
        page.Stretch();
        // Pages start hidden; nothing in Build itself turns one on, which is left to ShowPage.
        page.GetGameObject().SetActive(false);
        home.pages.push_back({definition.Type, engine::Handle<engine::RectTransform>(&page)});
        if (definition.Build) definition.Build(page);
    }

    home.widgetsLeft =
        engine::Handle<engine::RectTransform>(&WidgetsColumn(safe, "WidgetsLeft", true, navigationHeight));
    home.widgetsRight =
        engine::Handle<engine::RectTransform>(&WidgetsColumn(safe, "WidgetsRight", false, navigationHeight));
    for (const auto& [name, build] : registry.Widgets)
        if (build) build(*home.widgetsLeft.Resolve(), *home.widgetsRight.Resolve());

    engine::HorizontalLayoutGroup& bar = UIFactory::Row(safe, "TopBar", -1.0f, /*fitContent=*/false);
    auto& barRect = static_cast<engine::RectTransform&>(bar.GetTransform());
    barRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    barRect.SetPivot({0.5f, 1.0f});
    barRect.SetOffsetMin({0.0f, -TOP_BAR_HEIGHT});
    barRect.SetOffsetMax({0.0f, 0.0f});
    home.topBar = engine::Handle<engine::RectTransform>(&barRect);
    // Comes before the plug-ins, so the backing is in the bar ahead of the chips it lies behind.
    BarBacking(barRect);
    for (const auto& [name, build] : registry.TopBar)
        if (build) build(barRect);

    // The strip is made even when no bar is registered, with no height, so GetNavigationBar has an
    // object to return.
    engine::RectTransform& navigation = Area(safe, "NavigationBar");
    navigation.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    navigation.SetPivot({0.5f, 0.0f});
    navigation.SetOffsetMin({0.0f, 0.0f});
    navigation.SetOffsetMax({0.0f, navigationHeight});
    home.navigationBar = engine::Handle<engine::RectTransform>(&navigation);
    // A definition with a height but no builder still reserves its space, yet counts as no bar, so
    // Start picks the page.
    home.hasNavigationBar = registry.NavigationBar && registry.NavigationBar->Build;
    // The pages exist by now, so the bar's builder may already call ShowPage on `home`.
    if (home.hasNavigationBar) registry.NavigationBar->Build(navigation, home);

    // Runs last, when the areas are in place and can be reached through `home`.
    for (const auto& [name, plugin] : registry.Scene)
        if (plugin) plugin(scene, home);
    return home;
}

HomeScreen* HomeScreen::Find() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene != nullptr ? scene->FindObjectOfType<HomeScreen>() : nullptr;
}

void HomeScreen::Start() {
    // A page the bar has already chosen is left alone; if it chose none, the default steps in.
    // When no page of the default type was built, ShowPage refuses and all pages stay hidden.
    if (!hasNavigationBar || shownPage == ContentType::None) ShowPage(DEFAULT_PAGE);
}

// Searches the pages made by Build, so one registered later isn't found until the next scene is
// built. Null also when the page's area is gone.
engine::RectTransform* HomeScreen::FindPage(ContentType type) const {
    for (const BuiltPage& page : pages)
        if (page.Type == type) return page.Area.Resolve();
    return nullptr;
}

bool HomeScreen::ShowPage(ContentType type) {
    // Checked before anything is hidden, so a request for an unknown page leaves the current one
    // on screen.
    if (FindPage(type) == nullptr) return false;
    for (const BuiltPage& page : pages)
        if (engine::RectTransform* area = page.Area.Resolve()) area->GetGameObject().SetActive(page.Type == type);
    // Set before the callback runs, so OnSelected already sees the new page in GetShownPage.
    shownPage = type;
    // The callback comes from the registry as it is now, so a page registered again after the
    // build uses its new one. Showing the current page again calls it again.
    for (const PageDefinition& definition : Registered().Pages)
        if (definition.Type == type && definition.OnSelected) definition.OnSelected(*FindPage(type));
    return true;
}

}  // namespace kuvo
