/*
 * Gives a mesh's world bounds by putting its local centre and half extents, flat in Y for a plane,
 * through the transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds MeshRenderer::GetBounds() const {
    const Bounds local = mesh == MeshType::Box ? Bounds{{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}}
                                               : Bounds{{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.5f}};
    return local.Transformed(GetTransform().GetLocalToWorldMatrix());
}

}  // namespace engine
