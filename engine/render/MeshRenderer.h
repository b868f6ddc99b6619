#pragma once
// A lit box or plane: tiles, obstacles, borders and the ground. The box is a unit cube
// centred on the object; the plane is a 1x1 square on the object's XZ plane facing +Y.
// Both are scaled, rotated and placed by the transform. Opaque unless the colour's alpha
// is below 1; a main texture (a sprite) is optional.
#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class MeshType : uint8_t { Box, Plane };

class MeshRenderer final : public RenderComponent {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshType type, const Color& tint = Colors::WHITE) : mesh(type) { color = tint; }

    MeshType GetMesh() const { return mesh; }
    void SetMesh(MeshType value) { mesh = value; }
    const Sprite& GetMainTexture() const { return mainTexture; }
    void SetMainTexture(Sprite value) { mainTexture = std::move(value); }
    bool IsTransparent() const { return color.a < 1.0f; }

    Bounds GetBounds() const override;

private:
    MeshType mesh = MeshType::Box;
    Sprite mainTexture;
};

}  // namespace engine
