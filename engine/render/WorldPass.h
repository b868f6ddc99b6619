#pragma once
// Draws the scene's renderers for every enabled camera: opaque boxes and planes first,
// instanced and grouped by mesh and texture, then sprites and see-through meshes sorted by
// sorting layer, sorting order, distance (far first) and the order they were first enabled,
// so equal keys never swap between frames. Boxes outside a camera's frustum are skipped.
#include "engine/render/CanvasRenderer.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Renderer;
class Camera;
class MeshRenderer;
class SpriteRenderer;
class RenderComponent;
struct CameraView;

class WorldPass {
public:
    WorldPass();
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    void Draw(Renderer& renderer);

private:
    struct Instance { glm::mat4 Model; glm::vec4 Tint; };
    struct Bucket { int Mesh; bool Mirrored; Texture* Page; glm::vec4 Uv; std::vector<Instance> Instances; };
    struct Transparent { RenderComponent* Item; float Distance; };

    void DrawCamera(Renderer& renderer, Camera& camera);
    void CollectMesh(MeshRenderer& mesh);
    void DrawBuckets(Renderer& renderer, const CameraView& view);
    void DrawTransparent(Renderer& renderer, const CameraView& view);
    void AppendSprite(Renderer& renderer, SpriteRenderer& sprite, const CameraView& view, Texture*& batchPage);
    void FlushSprites(Renderer& renderer, Texture* page);
    void DrawSingleMesh(Renderer& renderer, const CameraView& view, MeshRenderer& mesh);

    unsigned meshVao[2] = {0, 0};
    unsigned meshVbo[2] = {0, 0};
    int meshVertexCount[2] = {0, 0};
    unsigned instanceVbo = 0;
    size_t instanceCapacity = 0;
    unsigned spriteVao = 0;
    unsigned spriteVbo = 0;
    size_t spriteCapacity = 0;

    std::vector<Bucket> buckets;
    std::vector<Transparent> transparent;
    std::vector<Vertex> spriteVertices;
    glm::mat4 spriteViewProjection{1.0f};
};

}  // namespace engine
