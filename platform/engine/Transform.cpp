/*
 * Derives world position, rotation and scale from the stored local values by walking the parent
 * chain on each request, and converts world values back into local ones on write. Nothing is
 * cached, so a parent's move shows at once in its children and a read costs more the deeper the
 * object sits. Rotation takes one of two paths: plain sums of z angles while no x or y angle is
 * involved, otherwise 3x3 matrices turned back into Euler angles. Reparenting pairs Unlink with
 * LinkUnder or LinkRoot, which keep the parent's child list or the scene's root list in step with
 * the object.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace Platform {

namespace {

struct Mat3 {
    float m[3][3];
    Mat3 operator*(const Mat3& o) const {
        Mat3 r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
    // For a pure rotation the transpose is also the inverse; the callers below use it to take a
    // parent's rotation out of a world one.
    Mat3 Transposed() const {
        Mat3 r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
        return r;
    }
    Vector3 Apply(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

// Goes through TRS with unit scale so the axis order is decided in one place, shared with
// LocalToWorldMatrix.
Mat3 RotationOf(Vector3 euler) {
    Matrix4x4 r = Matrix4x4::TRS({}, euler, Vector3::One());
    Mat3 out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = r.m[i][j];
    return out;
}

// fmod keeps the sign, so -90 becomes 270. The last step folds values just under a full turn to 0:
// -0.00001 plus 360 rounds to 360 in a float, which would fall outside the range.
float Wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

// Inverse of RotationOf (R = Ry * Rx * Rz), angles wrapped into [0, 360).
Vector3 EulerOf(const Mat3& r) {
    // Rounding in a matrix product can push the element slightly past 1, where asin gives NaN.
    float sx = Mathf::Clamp(-r.m[1][2], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(r.m[0][2], r.m[2][2]);
        z = std::atan2(r.m[1][0], r.m[1][1]);
    } else {
        // With x within about a quarter degree of 90 or -90, y and z turn about the same axis and
        // only their combination can be recovered. z is set to 0 and y takes it all: (90, 50, 20)
        // reads back as (90, 30, 0).
        z = 0.0f;
        y = sx > 0 ? std::atan2(r.m[0][1], r.m[0][0]) : std::atan2(-r.m[0][1], r.m[0][0]);
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

// Ancestors multiply from the left, nearest first. Scale is left out, so the result stays a pure
// rotation that can be inverted by transposing.
Mat3 WorldRotation(const Transform* t) {
    Mat3 r = RotationOf(t->LocalEulerAngles());
    for (const Transform* p = t->Parent(); p; p = p->Parent())
        r = RotationOf(p->LocalEulerAngles()) * r;
    return r;
}

// The comparison is exact: even a tiny x or y angle sends the caller to the matrix path.
bool OnlyZ(Vector3 e) {
    return e.x == 0.0f && e.y == 0.0f;
}

// True when the chain from t up has rotations about z only (the 2D case, kept exact).
bool ChainOnlyZ(const Transform* t) {
    for (; t; t = t->Parent())
        if (!OnlyZ(t->LocalEulerAngles())) return false;
    return true;
}

}  // namespace

Transform::~Transform() = default;

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localEuler_, localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
    // Only the parent's matrix is needed, since an object's own rotation and scale do not move its
    // origin.
    return parent_ ? parent_->LocalToWorldMatrix().MultiplyPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->WorldToLocalMatrix().MultiplyPoint(p) : p;
    Touch();
}

Vector3 Transform::EulerAngles() const {
    if (ChainOnlyZ(this)) {
        // Angles about one axis simply add up: 350 under a parent at 20 gives 370, returned as 10.
        float z = 0;
        for (const Transform* t = this; t; t = t->parent_) z += t->localEuler_.z;
        return {0, 0, Wrap360(z)};
    }
    return EulerOf(WorldRotation(this));
}

void Transform::SetEulerAngles(Vector3 e) {
    if (!parent_) {
        // A root keeps the angles as given, unwrapped; the next branch does not wrap either, so a
        // wanted 30 under a parent at 90 is stored as -60.
        localEuler_ = e;
    } else if (OnlyZ(e) && ChainOnlyZ(parent_)) {
        float pz = 0;
        for (const Transform* t = parent_; t; t = t->parent_) pz += t->localEuler_.z;
        localEuler_ = {0, 0, e.z - pz};
    } else {
        // World is parent times local, so local is the parent's inverse times the wanted rotation.
        localEuler_ = EulerOf(WorldRotation(parent_).Transposed() * RotationOf(e));
    }
    Touch();
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

// The order of the two is free, as each is converted through the parent alone. The version grows
// twice.
void Transform::SetPositionAndRotation(Vector3 p, Vector3 e) {
    SetPosition(p);
    SetEulerAngles(e);
}

void Transform::Rotate(Vector3 e, Space relativeTo) {
    if (relativeTo == Space::Self) {
        if (OnlyZ(e) && OnlyZ(localEuler_)) {
            localEuler_.z += e.z;
        } else {
            // The new turn goes on the right to act in local axes; the world case below puts it on
            // the left.
            localEuler_ = EulerOf(RotationOf(localEuler_) * RotationOf(e));
        }
    } else if (OnlyZ(e) && ChainOnlyZ(this)) {
        // With only z rotations up the chain, local and world z axes coincide and the angle can be
        // added directly.
        localEuler_.z += e.z;
    } else {
        Mat3 world = RotationOf(e) * WorldRotation(this);
        localEuler_ =
            parent_ ? EulerOf(WorldRotation(parent_).Transposed() * world) : EulerOf(world);
    }
    Touch();
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // Only rotation is applied to the delta, so a step of 1 moves one world unit whatever the
    // scale.
    if (relativeTo == Space::Self) delta = TransformDirection(delta);
    SetPosition(Position() + delta);
}

Vector3 Transform::TransformDirection(Vector3 d) const {
    return WorldRotation(this).Apply(d);
}
Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return WorldRotation(this).Transposed().Apply(d);
}
Vector3 Transform::Right() const {
    return TransformDirection(Vector3::Right());
}
Vector3 Transform::Up() const {
    return TransformDirection(Vector3::Up());
}
Vector3 Transform::Forward() const {
    return TransformDirection(Vector3::Forward());
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw OutOfRangeError("Transform child out of bounds: " + std::to_string(index));
    return children_[index];
}

// Takes the first match at each level and never backs up: if the first "a" has no "b", a second
// "a" is not tried for "a/b". An empty path gives nullptr, while "a/" gives the same as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->GetGameObject()->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        // Without this break, npos + 1 would wrap to 0, nothing would be removed and the last name
        // would be searched again.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// A null ancestor gives false, even for a root.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& v = parent_->children_;
        return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
    }
    Scene* s = GetGameObject()->scene_;
    if (!s) return 0;
    auto& v = s->roots_;
    return static_cast<int>(std::find(v.begin(), v.end(), GetGameObject()) - v.begin());
}

// The index counts after the item is taken out: in A, B, C, moving A to 1 gives B, A, C, and 5 is
// clamped to 2, the end. Order does not affect placement, so the version stays.
void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& v, auto* item) {
        auto it = std::find(v.begin(), v.end(), item);
        if (it == v.end()) return;
        v.erase(it);
        int i = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + i, item);
    };
    if (parent_)
        move(parent_->children_, this);
    else if (Scene* s = GetGameObject()->scene_)
        move(s->roots_, GetGameObject());
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this))
        throw InvalidOperationError("Cannot make '" + GetGameObject()->Name() +
                                    "' a child of itself or of its own descendant");
    // Must be read before Unlink, while the old parent still defines them.
    Vector3 worldPos, worldEuler, worldScale;
    if (worldPositionStays) {
        worldPos = Position();
        worldEuler = EulerAngles();
        worldScale = LossyScale();
    }
    // Also read before Unlink, which clears scene_; an object that becomes a root is listed in
    // this scene.
    Scene* scene = GetGameObject()->GetScene();
    const bool wasActive = GetGameObject()->ActiveInHierarchy();
    Unlink();
    if (parent)
        LinkUnder(parent);
    else
        LinkRoot(scene);
    if (worldPositionStays) {
        // Runs after linking, since both setters convert through the new parent.
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        if (parent_) {
            Vector3 ps = parent_->LossyScale();
            // A zero parent scale cannot be divided out, so the world value is kept. Otherwise a
            // world scale of 2 under a parent at 4 becomes 0.5.
            auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
            localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y),
                           div(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
        // The setters above have already counted their changes, but the scale was written after
        // them.
        Touch();
    }
    GameObject* go = GetGameObject();
    // Only a change of the subtree's activity calls anything: below its root nothing else moved.
    if (!go->dying_ && go->ActiveInHierarchy() != wasActive) go->RefreshHierarchy();
}

void Transform::DetachChildren() {
    // Works on a copy, because each SetParent erases the child from children_.
    auto children = children_;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

void Transform::Unlink() {
    GameObject* go = GetGameObject();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        parent_ = nullptr;
    } else if (go->scene_) {
        go->scene_->RemoveRoot(go);
    }
    // Cleared after RemoveRoot, which is reached through it. LinkRoot sets it again; LinkUnder
    // leaves it null.
    go->scene_ = nullptr;
}

void Transform::LinkUnder(Transform* parent, int index) {
    parent_ = parent;
    auto& v = parent->children_;
    // Any index outside the current list appends, so -1 and one equal to the size both mean last.
    if (index < 0 || index >= static_cast<int>(v.size()))
        v.push_back(this);
    else
        v.insert(v.begin() + index, this);
    Touch();
}

void Transform::LinkRoot(Scene* scene, int index) {
    parent_ = nullptr;
    GameObject* go = GetGameObject();
    go->scene_ = scene;
    if (scene) scene->AddRoot(go, index);
    Touch();
}

void Transform::TouchChildren() {
    for (Transform* c : children_) c->Touch();
}

}  // namespace Platform
