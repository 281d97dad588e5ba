#pragma once
// Transform: placement of a GameObject and its place in the hierarchy. Every GameObject has
// exactly one, made with it and destroyed with it (it cannot be removed or destroyed alone).
//
// Placement is kept local (position, Euler rotation in degrees, scale, relative to the parent);
// world values are derived through the parent chain on request. Rotations apply z, then x,
// then y; setting a world rotation stores the equivalent local Euler angles (which may differ
// in form from what was set, e.g. 370 reads back as 10). LossyScale is exact for unrotated
// or uniformly scaled parents, approximate otherwise.
//
// Hierarchy: children are ordered (sibling index); SetParent moves the object (and its
// subtree) under another transform, keeping its world placement (default) or its local
// values. Parenting to itself or a descendant throws InvalidOperationError. A root transform
// belongs to a scene; moving under a parent of another scene moves it to that scene.
//
// Version(): a change counter for systems that mirror placements (physics) and want to skip
// unchanged ones. It grows on every write of local or world placement (even one that stores
// equal values), on every change of parent or scene root, and for the whole subtree when an
// ancestor changes. Equal values of one transform mean an unchanged world and local placement;
// the number itself means nothing else. Writes cost one increment, plus one per descendant.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

class Scene;

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() { isTransform_ = true; }
    ~Transform() override;

    // Local placement.
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Vector3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) {
        localEuler_ = e;
        Touch();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }

    // Change counter of this placement (see above).
    std::uint64_t Version() const { return version_; }

    // World placement.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 e);
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 p, Vector3 eulerAngles);

    // Rotates by Euler angles in local (Self) or world axes.
    void Rotate(Vector3 eulerAngles, Space relativeTo = Space::Self);
    // Rotates about the forward (z) axis by degrees.
    void Rotate(float zDegrees) { Rotate(Vector3(0, 0, zDegrees)); }
    void Translate(Vector3 delta, Space relativeTo = Space::Self);

    // World directions of the local axes.
    Vector3 Right() const;
    Vector3 Up() const;
    Vector3 Forward() const;

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    Transform* GetParent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root() const;
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Throws OutOfRangeError for a bad index.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // The first direct child of that name, or a path "a/b/c" of child names; nullptr if none.
    Transform* Find(std::string_view nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    void DetachChildren();

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend class Object;
    friend struct ComponentAccess;

    // Detaches from the parent or the scene's root list. Always followed by a link or the
    // object's deletion, so only linking counts as a change.
    void Unlink();
    // Links as the child at index (-1: last) of parent, or as a root of scene.
    void LinkUnder(Transform* parent, int index = -1);
    void LinkRoot(Scene* scene, int index = -1);
    // Marks this placement and those below it as changed.
    void Touch() {
        ++version_;
        if (!children_.empty()) TouchChildren();
    }
    void TouchChildren();

    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
};

}  // namespace Platform
