#pragma once
// The home screen's map page: its objects, the level point's template, its registration as the
// home's Map page, and its part of the state dump ("levelMap": the page shown and each point's
// level, state and stars).
//
// Objects: MapPage/{Backdrop, ScrollMap/Content/{Background, Points/LevelPoint<N>, Markers/Marker},
// BtnNextMap, BtnPreviousMap, Fade}.
namespace engine {
class RectTransform;
}

namespace kuvo {

class MapScrollingHandler;

class LevelMapPage {
public:
    // The Map page of the home screen.
    static void Register();
    // Builds the page's objects into `page` (a home page area); initialised when first selected.
    static MapScrollingHandler& Build(engine::RectTransform& page);
};

}  // namespace kuvo
