/*
 * Turns the enabled render components into GL draw calls, one camera at a time. DrawCamera culls
 * them and splits them into instanced buckets of opaque meshes and one list of sprites and
 * transparent meshes; DrawBuckets runs first, so its depth values hide what DrawTransparent draws
 * behind them. Sprites gather in spriteVertices until the page changes, a mesh comes between or
 * the list ends, and FlushSprites then draws them. All geometry is quads of four vertices with
 * shared indices. The working lists are members refilled for each camera, and a GL context must be
 * current from construction to destruction.
 */
#include "engine/render/WorldPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

// The constructor's attribute pointers 0 to 2 follow this layout through offsetof, so a changed
// field type needs a matching change there.
struct MeshVertex {
    glm::vec3 Position;
    glm::vec3 Normal;
    glm::vec2 Uv;
};

// Quads of four corners each; drawn with the shared quad indices.
std::vector<MeshVertex> BoxVertices() {
    // Six faces of the unit cube, normals outwards.
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<MeshVertex> out;
    for (const glm::vec3& n : normals) {
        // Picks an axis lying in the face: y for the x faces, x for the others. With b = n x a,
        // the corners run counter-clockwise seen from outside, which the culling in DrawBuckets
        // depends on. For n = (0, 0, 1), a is +x and b is +y, so they go from (-0.5, -0.5, 0.5) to
        // (0.5, -0.5, 0.5) and on round.
        const glm::vec3 a = glm::abs(n.x) > 0.5f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 b = glm::cross(n, a);
        const glm::vec3 c = n * 0.5f;
        const glm::vec3 corners[4] = {c - a * 0.5f - b * 0.5f, c + a * 0.5f - b * 0.5f, c + a * 0.5f + b * 0.5f,
                                      c - a * 0.5f + b * 0.5f};
        const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) out.push_back({corners[i], n, uvs[i]});
    }
    return out;
}

// Unit square in the xz plane, facing up. Its corners wind the opposite way to a box face with the
// same normal, so it relies on being drawn without culling.
std::vector<MeshVertex> PlaneVertices() {
    const glm::vec3 n{0, 1, 0};
    const MeshVertex corners[4] = {{{-0.5f, 0, -0.5f}, n, {0, 1}}, {{0.5f, 0, -0.5f}, n, {1, 1}},
                                   {{0.5f, 0, 0.5f}, n, {1, 0}}, {{-0.5f, 0, 0.5f}, n, {0, 0}}};
    return std::vector<MeshVertex>(corners, corners + 4);
}

// Light travels down and slightly forward-left, so box tops are brightest and sides differ.
const glm::vec3 LIGHT_DIRECTION = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));

// The caller must have bound both the vertex array and the vertex buffer, since each pointer call
// records the buffer bound at that moment.
void BindSpriteAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, Uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, Rgba)));
}

// Falls back to the atlas's white region when the mesh has no texture or it can't be resolved, so
// one shader serves both cases. False means there is no page to bind, and callers skip the mesh.
bool ResolveMeshTexture(const MeshRenderer& mesh, Texture*& page, glm::vec4& uv) {
    ResolvedSprite resolved;
    if (!mesh.GetMainTexture().IsNone() && mesh.GetMainTexture().Resolve(resolved)) {
        page = resolved.Page;
        uv = resolved.Uv;
        return true;
    }
    const AtlasRegion& white = GlyphAtlas::Shared().GetWhite();
    page = white.Page;
    uv = white.Uv;
    return page != nullptr;
}

}  // namespace

WorldPass::WorldPass() {
    glGenBuffers(1, &instanceVbo);
    // Draws index meshVao with the MeshType value, so this order has to match the enum, with the
    // box at 0.
    const std::vector<MeshVertex> meshes[2] = {BoxVertices(), PlaneVertices()};
    for (int m = 0; m < 2; ++m) {
        glGenVertexArrays(1, &meshVao[m]);
        glGenBuffers(1, &meshVbo[m]);
        glBindVertexArray(meshVao[m]);
        glBindBuffer(GL_ARRAY_BUFFER, meshVbo[m]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshes[m].size() * sizeof(MeshVertex)), meshes[m].data(),
                     GL_STATIC_DRAW);
        meshVertexCount[m] = static_cast<int>(meshes[m].size());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, Uv)));
        // Attributes 0 to 2 keep reading the mesh buffer; those set from here on read the instance
        // buffer. It has no storage yet, but later glBufferData calls keep its name, so the
        // recorded pointers stay valid.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // A mat4 attribute takes four locations, one per column: column 2 goes to location 5 at
        // byte offset 32. The divisor of 1 advances it once per instance instead of once per
        // vertex.
        for (int column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(3 + column);
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(offsetof(Instance, Model) + sizeof(glm::vec4) * column));
            glVertexAttribDivisor(3 + column, 1);
        }
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, Tint)));
        glVertexAttribDivisor(7, 1);
    }
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    BindSpriteAttributes();
    glBindVertexArray(0);
}

WorldPass::~WorldPass() {
    glDeleteVertexArrays(2, meshVao);
    glDeleteBuffers(2, meshVbo);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteBuffers(1, &spriteVbo);
}

// Cameras draw over one another in list order, so a later one that clears only depth keeps the
// earlier picture as its background.
void WorldPass::Draw(Renderer& renderer) {
    for (Camera* camera : Camera::GetAllCameras()) DrawCamera(renderer, *camera);
}

void WorldPass::DrawCamera(Renderer& renderer, Camera& camera) {
    const CameraView view = CameraView::Make(camera.GetTransform().GetPosition(), camera.GetTransform().GetRotation(),
                                             camera.GetFieldOfView(), camera.GetNearClipPlane(), camera.GetFarClipPlane(),
                                             glm::vec2(renderer.GetFrameSize()));
    if (camera.GetClearFlags() == CameraClearFlags::SolidColor) {
        const Color& bg = camera.GetBackgroundColor();
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        // glClear leaves depth alone while the depth mask is off, so the mask has to be on first.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.GetClearFlags() == CameraClearFlags::DepthOnly) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const auto planes = view.GetFrustumPlanes();
    // Only the instances are dropped. The buckets stay with their allocated memory, and
    // DrawBuckets passes over those left empty.
    for (Bucket& bucket : buckets) bucket.Instances.clear();
    transparent.clear();
    for (RenderComponent* item : RenderComponent::GetEnabledRenderers()) {
        if (!item->IsActiveAndEnabled() || !TestPlanesAABB(planes, item->GetBounds())) continue;
        if (auto* mesh = dynamic_cast<MeshRenderer*>(item); mesh != nullptr && !mesh->IsTransparent()) {
            CollectMesh(*mesh);
        } else if (item->GetColor().a > 0.0f) {
            // Measured in a straight line from the camera to the centre of the bounds, not as
            // depth along the view. Fully see-through items never get this far.
            transparent.push_back({item, glm::distance(item->GetBounds().Center, view.Position)});
        }
    }
    DrawBuckets(renderer, view);
    DrawTransparent(renderer, view);
}

void WorldPass::CollectMesh(MeshRenderer& mesh) {
    Texture* page = nullptr;
    glm::vec4 uv{0.0f};
    if (!ResolveMeshTexture(mesh, page, uv)) return;
    const int type = static_cast<int>(mesh.GetMesh());
    // The sign of this matrix's determinant shows mirroring: scale (-1, 1, 1) gives -1, while (-1,
    // -1, 1) gives 1 and keeps the winding.
    const glm::mat4 model = mesh.GetTransform().GetLocalToWorldMatrix();
    // A mirroring scale turns the faces inside out; those boxes are drawn without culling.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    // The UV rectangle is part of the key because it is a uniform set once per draw: two regions
    // of one atlas page need two buckets.
    auto bucket = std::find_if(buckets.begin(), buckets.end(), [&](const Bucket& b) {
        return b.Mesh == type && b.Mirrored == mirrored && b.Page == page && b.Uv == uv;
    });
    if (bucket == buckets.end()) {
        buckets.push_back({type, mirrored, page, uv, {}});
        // push_back may move the storage, so the iterator is taken afresh.
        bucket = buckets.end() - 1;
    }
    bucket->Instances.push_back({model, mesh.GetColor()});
}

void WorldPass::DrawBuckets(Renderer& renderer, const CameraView& view) {
    Shader& shader = renderer.GetMeshShader();
    shader.Use();
    shader.SetMat4("uViewProjection", view.GetViewProjection());
    shader.SetVec3("uLightDirection", LIGHT_DIRECTION);
    shader.SetVec3("uCameraPosition", view.Position);
    shader.SetInt("uTexture", 0);
    const int uvLocation = shader.Location("uUvRect");
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    // The uploads in the loop rely on this binding. Binding a vertex array does not change it, and
    // nothing else in the loop may.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (const Bucket& bucket : buckets) {
        if (bucket.Instances.empty()) continue;
        const size_t bytes = bucket.Instances.size() * sizeof(Instance);
        // Grows to at least double, so a slowly rising count rarely reallocates. With 80-byte
        // instances and room for 64 (5120 bytes), 70 instances need 5600 and the buffer becomes
        // 10240.
        if (bytes > instanceCapacity) {
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        }
        // Every bucket writes from offset 0, so it must be drawn before the next one is uploaded.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), bucket.Instances.data());
        glUniform4f(uvLocation, bucket.Uv.x, bucket.Uv.y, bucket.Uv.z, bucket.Uv.w);
        // Box faces wind counter-clockwise seen from outside; the view's z mirror makes that
        // clockwise on screen. Culling the far faces halves the triangles to set up.
        if (bucket.Mesh == static_cast<int>(MeshType::Box) && !bucket.Mirrored) {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CW);
            glCullFace(GL_BACK);
        } else {
            // Planes have to show from both sides, and on a mirrored box this culling would remove
            // the near faces.
            glDisable(GL_CULL_FACE);
        }
        glBindTexture(GL_TEXTURE_2D, bucket.Page->GetId());
        glBindVertexArray(meshVao[bucket.Mesh]);
        // Comes after the vertex array is bound, because the index buffer binding is part of that
        // array's state.
        BindQuadIndices(meshVertexCount[bucket.Mesh] / 4);
        // Six indices per quad: a box's 24 vertices make 36, a plane's 4 make 6.
        glDrawElementsInstanced(GL_TRIANGLES, meshVertexCount[bucket.Mesh] / 4 * 6, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(bucket.Instances.size()));
        renderer.GetStats().WorldDrawCalls++;
        renderer.GetStats().MeshesDrawn += static_cast<int>(bucket.Instances.size());
    }
    // Back to GL's defaults. DrawTransparent doesn't set culling itself and counts on it being
    // off, so that sprites show from behind too.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void WorldPass::DrawTransparent(Renderer& renderer, const CameraView& view) {
    if (transparent.empty()) return;
    // Distance counts only within one layer and order: there, an item 10 away is drawn before one
    // 4 away, but an item with a lower order goes first however near it is.
    std::sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) {
        if (a.Item->GetSortingLayerValue() != b.Item->GetSortingLayerValue())
            return a.Item->GetSortingLayerValue() < b.Item->GetSortingLayerValue();
        if (a.Item->GetSortingOrder() != b.Item->GetSortingOrder()) return a.Item->GetSortingOrder() < b.Item->GetSortingOrder();
        if (a.Distance != b.Distance) return a.Distance > b.Distance;
        return a.Item->GetSequence() < b.Item->GetSequence();
    });
    glEnable(GL_DEPTH_TEST);
    // The depth test still hides items behind opaque meshes, but without depth writes overlapping
    // see-through items don't cut each other out.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so the target's coverage stays right: 0.5 over an opaque 1.0
    // gives 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Texture* batchPage = nullptr;
    spriteVertices.clear();
    spriteViewProjection = view.GetViewProjection();
    for (const Transparent& entry : transparent) {
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(entry.Item)) {
            AppendSprite(renderer, *sprite, view, batchPage);
        } else if (auto* mesh = dynamic_cast<MeshRenderer*>(entry.Item)) {
            // Sprites sorted before this mesh must reach the target first, or the mesh would be
            // blended underneath them.
            FlushSprites(renderer, batchPage);
            DrawSingleMesh(renderer, view, *mesh);
        }
    }
    // Draws the last batch, which no page change or mesh has flushed.
    FlushSprites(renderer, batchPage);
    glDepthMask(GL_TRUE);
}

void WorldPass::AppendSprite(Renderer& renderer, SpriteRenderer& sprite, const CameraView& view, Texture*& batchPage) {
    ResolvedSprite resolved;
    if (!sprite.GetSprite().Resolve(resolved)) return;
    // A 64x32 image gives an aspect of 2. With zero height the sprite keeps the aspect it had.
    if (resolved.PixelSize.y > 0.0f) sprite.SetAspect(resolved.PixelSize.x / resolved.PixelSize.y);
    // The waiting quads belong to the old page, so they are drawn before batchPage is replaced.
    if (batchPage != resolved.Page && !spriteVertices.empty()) FlushSprites(renderer, batchPage);
    batchPage = resolved.Page;

    const Transform& t = sprite.GetTransform();
    // A billboard takes the camera's axes and so faces it squarely; other sprites lie in their own
    // transform's plane.
    const glm::vec3 right = sprite.IsBillboard() ? view.Right() : t.Right();
    const glm::vec3 up = sprite.IsBillboard() ? view.Up() : t.Up();
    const glm::vec2 size = sprite.GetWorldSize();
    const glm::vec2 pivot = sprite.GetPivot();
    // Steps from the pivot to the bottom-left corner. A 2x1 sprite with pivot (0.5, 0) starts one
    // unit to the left of its position and at the same height.
    const glm::vec3 origin = t.GetPosition() - right * (size.x * pivot.x) - up * (size.y * pivot.y);
    glm::vec4 uv = resolved.Uv;   // u0, v0 top, u1, v1 bottom
    if (sprite.GetFlipX()) std::swap(uv.x, uv.z);
    const uint32_t rgba = PackColor(sprite.GetColor());
    const Vertex bl{origin, {uv.x, uv.w}, rgba};
    const Vertex br{origin + right * size.x, {uv.z, uv.w}, rgba};
    const Vertex tr{origin + right * size.x + up * size.y, {uv.z, uv.y}, rgba};
    const Vertex tl{origin + up * size.y, {uv.x, uv.y}, rgba};
    // Four vertices per sprite, in order round the quad, as the shared indices and the count in
    // FlushSprites expect.
    spriteVertices.insert(spriteVertices.end(), {bl, br, tr, tl});
    renderer.GetStats().SpritesDrawn++;
}

// Draws the waiting sprites as one batch and leaves the list empty. Without a page they are
// dropped, so they can't slip into a later batch.
void WorldPass::FlushSprites(Renderer& renderer, Texture* page) {
    if (spriteVertices.empty() || page == nullptr) {
        spriteVertices.clear();
        return;
    }
    Shader& shader = renderer.GetSpriteShader();
    // Program, buffers and texture are set on every flush, as DrawSingleMesh may have changed them
    // since the last one.
    shader.Use();
    shader.SetMat4("uViewProjection", spriteViewProjection);
    shader.SetInt("uTexture", 0);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const size_t bytes = spriteVertices.size() * sizeof(Vertex);
    if (bytes > spriteCapacity) {
        spriteCapacity = std::max(bytes, spriteCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), spriteVertices.data());
    // 12 vertices are 3 quads, drawn with 18 indices.
    const int quads = static_cast<int>(spriteVertices.size() / 4);
    BindQuadIndices(quads);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, page->GetId());
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    renderer.GetStats().WorldDrawCalls++;
    spriteVertices.clear();
    glBindVertexArray(0);
}

// Draws one mesh as a single instance so it keeps its place in the sorted order. Depth, blend and
// culling state come from DrawTransparent and DrawBuckets.
void WorldPass::DrawSingleMesh(Renderer& renderer, const CameraView& view, MeshRenderer& mesh) {
    Texture* page = nullptr;
    glm::vec4 uv{0.0f};
    if (!ResolveMeshTexture(mesh, page, uv)) return;
    const Instance instance{mesh.GetTransform().GetLocalToWorldMatrix(), mesh.GetColor()};
    Shader& shader = renderer.GetMeshShader();
    shader.Use();
    shader.SetMat4("uViewProjection", view.GetViewProjection());
    shader.SetVec3("uLightDirection", LIGHT_DIRECTION);
    shader.SetVec3("uCameraPosition", view.Position);
    shader.SetInt("uTexture", 0);
    // glUniform4f writes to the program in use, so shader.Use() has to come first.
    glUniform4f(shader.Location("uUvRect"), uv.x, uv.y, uv.z, uv.w);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // The buffer is shared with DrawBuckets and true only while it has no storage, when no opaque
    // mesh has been drawn yet. Making room for 64 instances spares the first few regrowths.
    if (sizeof(Instance) > instanceCapacity) {
        instanceCapacity = sizeof(Instance) * 64;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Instance), &instance);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, page->GetId());
    const int type = static_cast<int>(mesh.GetMesh());
    glBindVertexArray(meshVao[type]);
    BindQuadIndices(meshVertexCount[type] / 4);
    glDrawElementsInstanced(GL_TRIANGLES, meshVertexCount[type] / 4 * 6, GL_UNSIGNED_INT, nullptr, 1);
    glBindVertexArray(0);
    renderer.GetStats().WorldDrawCalls++;
    renderer.GetStats().MeshesDrawn++;
    glUseProgram(0);
}

}  // namespace engine
