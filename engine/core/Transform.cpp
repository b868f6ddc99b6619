/*
 * Keeps a tree of transforms that store their pose relative to the parent. World values are worked
 * out by recursion up the parent chain, and the world setters convert into the parent's space
 * before storing. Pose changes end in MarkChanged, which passes the news down the subtree. A root
 * is listed in its scene and a child in its parent, and SetParent moves it between those lists,
 * across scenes if needed, then activates or deactivates the object when its new place calls for
 * it.
 */
#include "engine/core/Transform.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float NormalizeDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    // fmod keeps the sign, so -450 becomes -90 here and 270 on the next line. The result lies in
    // [0, 360).
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d = 0.0f;   // -1e-7 + 360 rounds to 360
    return d;
}

// Rotations apply Z, then X, then Y: q = qY * qX * qZ.
glm::quat FromEulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Undoes FromEulerDegrees through the matrix, whose row 1, column 2 holds -sin(x). Since asin
// gives x within 90 degrees of zero, the angles may differ from those set: (100, 0, 0) reads back
// as about (80, 180, 180), the same rotation.
glm::vec3 ToEulerDegrees(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };   // glm is column-major
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // The limit is about 89.2 degrees. Beyond it the entries used for y and z all shrink with
    // cos(x) towards 0 and no longer give usable angles.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: only y - z (or y + z) is defined; put it all in y.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {NormalizeDegrees(d.x), NormalizeDegrees(d.y), NormalizeDegrees(d.z)};
}

glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 out;
    // A flattened axis can't be undone, so it yields 0 instead of infinity or NaN.
    for (int i = 0; i < 3; ++i) out[i] = b[i] == 0.0f ? 0.0f : a[i] / b[i];
    return out;
}

}  // namespace

// ---- hierarchy ------------------------------------------------------------

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // A loop in the tree would make every walk up or down it endless.
    if (newParent == this || (newParent != nullptr && newParent->IsChildOf(*this))) {
        Debug::LogErrorFormat("Can't parent \"{}\" under its own child", GetGameObject().GetName());
        return;
    }
    GameObject& go = GetGameObject();
    glm::vec3 worldPos(0.0f), worldScale(1.0f);
    glm::quat worldRot(1.0f, 0.0f, 0.0f, 0.0f);
    if (worldPositionStays) {
        // Read before the links change, because these getters go through the old parent.
        worldPos = GetPosition();
        worldRot = GetRotation();
        worldScale = GetLossyScale();
    }
    const bool wasActive = go.IsActiveInHierarchy();

    if (parent != nullptr) {
        parent->RemoveChild(*this);
    } else {
        go.GetScene().RemoveRoot(*this);
    }
    parent = newParent;
    if (parent != nullptr) {
        parent->children.push_back(this);
        Scene& target = parent->GetGameObject().GetScene();
        if (&target != &go.GetScene()) {
            // Cross-scene parenting moves the subtree into the parent's scene.
            std::vector<GameObject*> subtree{&go};
            // The list grows while it is walked, so it goes by index: push_back may reallocate and
            // invalidate iterators. Parents come before their children.
            for (size_t i = 0; i < subtree.size(); ++i)
                for (Transform* child : subtree[i]->GetTransform().children) subtree.push_back(&child->GetGameObject());
            Scene& from = go.GetScene();
            for (GameObject* moved : subtree) target.MoveIn(from.MoveOut(*moved));
            go.SetSceneRecursive(target);
        }
    } else {
        go.GetScene().roots.push_back(this);
    }

    if (worldPositionStays) {
        // The world pose, in the new parent's space; marked changed once, below.
        const glm::quat w = glm::normalize(worldRot);
        if (parent != nullptr) {
            localPosition = parent->InverseTransformPoint(worldPos);
            // With the parent turned 90 degrees about Y and a world turn of 120, the local turn is
            // 30.
            localRotation = glm::normalize(glm::inverse(parent->GetRotation()) * w);
            localScale = SafeDivide(worldScale, parent->GetLossyScale());
        } else {
            localPosition = worldPos;
            localRotation = w;
            localScale = worldScale;
        }
    }
    // Needed even when the local pose is kept, since a new parent alone can move the object in the
    // world.
    MarkChanged();

    // Compared last, so activation code already sees the new parent, scene and pose.
    const bool nowActive = go.IsActiveInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive) go.RunActivation();
        else go.RunDeactivation(true);
    }
}

void Transform::RemoveChild(Transform& child) {
    // Children mostly leave newest first (pools, teardown): look from the back.
    auto it = std::find(children.rbegin(), children.rend(), &child);
    // A reverse iterator's base is one past its element, hence the next: for B in A, B, C the
    // plain base would erase C.
    if (it != children.rend()) children.erase(std::next(it).base());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) {
        Debug::LogErrorFormat("Child index {} out of range for \"{}\" ({} children)", index, GetGameObject().GetName(),
                              GetChildCount());
        return nullptr;
    }
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>& list = parent != nullptr ? parent->children : GetGameObject().GetScene().roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& list = parent != nullptr ? parent->children : GetGameObject().GetScene().roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    const int from = static_cast<int>(it - list.begin());
    list.erase(it);
    // The index counts places after the removal. Moving A to 5 in A, B, C leaves B, C, clamps to 2
    // and gives B, C, A.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, this);
    if (clamped != from) OnHierarchyChanged();
}

// Any index past the end is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    size_t start = 0;
    while (current != nullptr && start <= nameOrPath.size()) {
        const size_t slash = nameOrPath.find('/', start);
        const std::string_view part =
            nameOrPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Transform* next = nullptr;
        // Takes the first child of that name and never backtracks: if only the second of two
        // children named Arm has a Hand, "Arm/Hand" finds nothing.
        for (const Transform* child : current->children) {
            if (child->GetGameObject().GetName() == part) { next = child; break; }
        }
        current = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent)
        if (t == &other) return true;
    return false;
}

// ---- local pose ------------------------------------------------------------

void Transform::SetLocalPosition(const glm::vec3& value) { localPosition = value; MarkChanged(); }
void Transform::SetLocalRotation(const glm::quat& value) { localRotation = glm::normalize(value); MarkChanged(); }
void Transform::SetLocalScale(const glm::vec3& value) { localScale = value; MarkChanged(); }
glm::vec3 Transform::GetLocalEulerAngles() const { return ToEulerDegrees(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEulerDegrees(degrees)); }

// ---- world pose ------------------------------------------------------------

glm::vec3 Transform::GetPosition() const {
    return parent != nullptr ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    MarkChanged();
}

glm::quat Transform::GetRotation() const {
    return parent != nullptr ? parent->GetRotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const glm::quat w = glm::normalize(world);
    localRotation = parent != nullptr ? glm::normalize(glm::inverse(parent->GetRotation()) * w) : w;
    MarkChanged();
}

glm::vec3 Transform::GetEulerAngles() const { return ToEulerDegrees(GetRotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEulerDegrees(degrees)); }

// Multiplies axis by axis and ignores rotation. Under a parent scaled (2, 1, 1), a child turned 90
// degrees about Z still reads 2 on x, though its own x axis isn't stretched.
glm::vec3 Transform::GetLossyScale() const {
    return parent != nullptr ? parent->GetLossyScale() * localScale : localScale;
}

glm::vec3 Transform::Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& worldTarget) {
    const glm::vec3 direction = worldTarget - GetPosition();
    // A target within a millionth of a unit gives no usable direction, so the rotation stays.
    if (glm::dot(direction, direction) < 1e-12f) return;
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up(0, 1, 0);
    // Looking almost straight up or down, the usual up vector is nearly parallel to forward and
    // can't fix the roll, so Z stands in.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(forward, up));
}

glm::mat4 Transform::GetLocalToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    return parent != nullptr ? parent->GetLocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // Scale, then rotation, then position: x = 1 with scale 2, no rotation and position 5 gives 7.
    const glm::vec3 inParent = localPosition + localRotation * (localScale * local);
    return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 inParent = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    // The same steps undone in reverse: 7 - 5 = 2, and 2 / 2 = 1.
    return SafeDivide(glm::inverse(localRotation) * (inParent - localPosition), localScale);
}

void Transform::MarkChanged() {
    changed = true;
    ++changeCount;
    OnTransformChanged();
    // Descendants hear after their parent, and the cost of any pose change grows with the subtree.
    for (Transform* child : children) child->MarkChanged();
}

}  // namespace engine
