#pragma once
// What every drawn thing in the world shares: world bounds for culling and visibility
// questions, a sorting layer and order for the transparent pass, and material colours by
// property name ("_Color" is the main colour). Mesh and sprite renderers derive from it.
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Color.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class RenderComponent : public Component {
public:
    static constexpr const char* MAIN_COLOR = "_Color";

    ~RenderComponent() override;

    virtual Bounds GetBounds() const = 0;
    // Whether any enabled camera's view meets the bounds.
    bool IsVisible() const;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    // Material colours by name; "_Color" is GetColor. False for a property never set.
    void SetMaterialColor(std::string_view property, const Color& value);
    bool TryGetMaterialColor(std::string_view property, Color& outValue) const;

    const std::string& GetSortingLayerName() const { return sortingLayerName; }
    void SetSortingLayerName(std::string name);
    int GetSortingLayerValue() const { return sortingLayerValue; }
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    // Layers draw from low to high value: "Environment" below "Default" (0). Others can be added.
    static void DefineSortingLayer(const std::string& name, int value);

    // Renderers enabled in active objects, in the order they were first enabled.
    static const std::vector<RenderComponent*>& GetEnabledRenderers();
    uint64_t GetSequence() const { return sequence; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Color color = Colors::WHITE;

private:
    std::string sortingLayerName = "Default";
    int sortingLayerValue = 0;
    int sortingOrder = 0;
    uint64_t sequence = 0;     // first enable; keeps draw order stable between frames
    size_t registryIndex = NOT_LISTED;   // place in the enabled list, or NOT_LISTED
    static constexpr size_t NOT_LISTED = static_cast<size_t>(-1);
    friend struct RendererRegistry;
    std::vector<std::pair<std::string, Color>> extraColors;
};

}  // namespace engine
