#pragma once
// Position, rotation and scale of a GameObject, with its parent and children.
// Rotations are quaternions; Euler angles are degrees in [0, 360), applied Z, then X, then Y.
#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
public:
    Transform* GetParent() const { return parent; }
    // worldPositionStays keeps the world pose; otherwise the local pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int GetChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& GetChildren() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A direct child by name, or a path of names separated by '/'. Null when missing.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& other) const;

    glm::vec3 GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& value);
    glm::quat GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& value);
    glm::vec3 GetLocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& value);
    void SetLocalScale(float uniform) { SetLocalScale(glm::vec3(uniform)); }
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& world);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 GetLossyScale() const;

    glm::vec3 Forward() const;  // +Z rotated
    glm::vec3 Right() const;    // +X rotated
    glm::vec3 Up() const;       // +Y rotated
    void LookAt(const glm::vec3& worldTarget);
    void Translate(const glm::vec3& worldDelta) { SetPosition(GetPosition() + worldDelta); }

    glm::mat4 GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Changes since the flag was last cleared (renderers and colliders read it).
    bool HasChanged() const { return changed; }
    void ClearChanged() { changed = false; }
    // Counts every change of this transform's world pose (its own, a parent's, a new parent), so
    // a cache built from the pose knows with one comparison whether it is still right.
    uint32_t GetChangeCount() const { return changeCount; }

protected:
    virtual void OnTransformChanged() {}
    // This object's own active flag or its place among its siblings changed, or it is about to
    // leave its parent because it is being destroyed (canvas objects re-lay their parent out).
    virtual void OnHierarchyChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    void MarkChanged();
    void RemoveChild(Transform& child);
    Transform* parent = nullptr;
    std::vector<Transform*> children;   // owned by their own GameObjects
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    bool changed = true;
    uint32_t changeCount = 0;
};

}  // namespace engine
