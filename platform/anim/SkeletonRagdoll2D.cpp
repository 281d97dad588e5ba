/*
 * Builds hinged physics bodies from the skeleton's current pose, then copies the bodies' poses
 * back into the bones whenever the skeleton's UpdateWorld callback runs. Apply fills bodies_ and
 * installs the callback, Follow reads bodies_ from it, and Remove undoes both; built_ keeps Apply
 * and Remove from running twice in a row. The bone objects and the SkeletonAnimation are held
 * through handles that are checked on each use, because either can be destroyed independently of
 * this component.
 */
#include "platform/anim/SkeletonRagdoll2D.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {

// Copies the settings only. The handle, hook_, bodies_ and the two flags keep their defaults, so a
// copy starts unbuilt and has no hold on the source's bone objects. A new setting must be added to
// this list by hand, or copies will lose it.
SkeletonRagdoll2D::SkeletonRagdoll2D(const SkeletonRagdoll2D& o)
    : Component(o),
      startingBoneName(o.startingBoneName),
      stopBoneNames(o.stopBoneNames),
      applyOnStart(o.applyOnStart),
      thickness(o.thickness),
      rootMass(o.rootMass),
      massFalloffFactor(o.massFalloffFactor),
      gravityScale(o.gravityScale),
      linearDrag(o.linearDrag),
      angularDrag(o.angularDrag),
      useLimits(o.useLimits),
      enableJointCollision(o.enableJointCollision),
      colliderLayer(o.colliderLayer) {}

SkeletonRagdoll2D::~SkeletonRagdoll2D() = default;

void SkeletonRagdoll2D::Start() {
    if (applyOnStart) Apply();
}

void SkeletonRagdoll2D::Update() {
    if (built_) updatedOnce_ = true;
}

// The callback captures this, so it has to be gone before the component is. The bone objects are
// not destroyed here; Remove does that.
void SkeletonRagdoll2D::OnDestroy() {
    Unhook();
}

// A hook_ of 0 means not subscribed, which makes repeated calls harmless.
void SkeletonRagdoll2D::Unhook() {
    if (SkeletonAnimation* sa = skeletonAnimation_.Get(); sa && hook_)
        sa->UpdateWorld().Remove(hook_);
    hook_ = 0;
}

void SkeletonRagdoll2D::Apply() {
    if (built_) return;
    auto* sa = GetComponent<SkeletonAnimation>();
    if (sa) sa->Initialize();
    Skeleton* skeleton = sa ? sa->GetSkeleton() : nullptr;
    if (!skeleton) {
        Console::Error("SkeletonRagdoll2D on '" + Name() + "': no skeleton to build from");
        return;
    }
    // The bodies take their positions and angles from the bones' world poses below, so the pose
    // has to be current first.
    sa->ApplyNow();
    const SkeletonData& data = skeleton->Data();
    const auto& bones = data.Bones();
    const int n = static_cast<int>(bones.size());

    // Which bones get bodies, and their depth below the top bodied bone.
    std::vector<int> depth(n, -1);
    int start = startingBoneName.empty() ? -1 : data.FindBoneIndex(startingBoneName);
    // An unknown name returns with built_ still false and nothing created, so Apply can be called
    // again after the name is changed.
    if (!startingBoneName.empty() && start < 0) {
        Console::Error("SkeletonRagdoll2D on '" + Name() + "': no bone '" + startingBoneName + "'");
        return;
    }
    auto stopped = [&](const BoneData& b) {
        return std::find(stopBoneNames.begin(), stopBoneNames.end(), b.name) != stopBoneNames.end();
    };
    std::vector<bool> excluded(n, false);
    // One pass is enough because parents come before children, so exclusion and depth are copied
    // down from a parent already settled. For a chain root, hip, thigh, shin with no starting
    // name, hip gets 0, thigh 1 and shin 2, while root stays at -1. With thigh as a stop bone,
    // thigh and shin stay at -1 too. The stop test comes first, so it also wins over the starting
    // bone.
    for (const BoneData& b : bones) {
        if (b.parent >= 0 && excluded[b.parent]) excluded[b.index] = true;
        if (stopped(b)) excluded[b.index] = true;
        if (excluded[b.index]) continue;
        // Without a starting name, each direct child of bone 0 is the top of its own tree, and no
        // hinge joins these trees.
        bool top = start >= 0 ? b.index == start : b.parent == 0;
        if (top)
            depth[b.index] = 0;
        else if (b.parent >= 0 && depth[b.parent] >= 0)
            depth[b.index] = depth[b.parent] + 1;
    }

    GameObject* go = GetGameObject();
    Transform* root = go->GetTransform();
    const float rootAngle = root->EulerAngles().z;
    const int layer = colliderLayer >= 0 ? colliderLayer : go->Layer();
    std::vector<Rigidbody2D*> bodyOf(n, nullptr);
    skeletonAnimation_ = sa;
    bodies_.clear();
    for (const BoneData& b : bones) {
        if (depth[b.index] < 0) continue;
        const Bone& bone = skeleton->Bones()[b.index];
        GameObject* boneGo = GameObject::Create(b.name, root);
        boneGo->SetLayer(layer);
        Transform* bt = boneGo->GetTransform();
        // Bone poses are in skeleton space, so the object's transform and angle are applied to
        // reach the world; Follow does the reverse.
        bt->SetPosition(root->TransformPoint(Vector3(bone.WorldPosition())));
        bt->SetEulerAngles({0, 0, rootAngle + bone.WorldRotation()});

        auto* rb = boneGo->AddComponent<Rigidbody2D>();
        // With the default values, depths 0, 1 and 2 weigh 1, 0.6 and 0.36.
        rb->mass = rootMass * std::pow(massFalloffFactor, static_cast<float>(depth[b.index]));
        rb->gravityScale = gravityScale;
        rb->drag = linearDrag;
        rb->angularDrag = angularDrag;

        float thick = b.thickness > 0 ? b.thickness : thickness;
        auto* box = boneGo->AddComponent<BoxCollider2D>();
        // The box runs from the bone's origin along its x axis: length 0.8 and thickness 0.14 give
        // a 0.8 x 0.14 box offset by 0.4. A bone of length 0 still gets a square of side thick,
        // centred on its origin.
        box->size = {std::max(b.length, thick), thick};
        box->offset = {b.length * 0.5f, 0};

        // The parent's body already exists here thanks to the parent-first order. A top bone's
        // parent has no body, so the top bone gets no hinge.
        if (b.parent >= 0 && bodyOf[b.parent]) {
            auto* hinge = boneGo->AddComponent<HingeJoint2D>();
            hinge->connectedBody = bodyOf[b.parent];
            hinge->anchor = {0, 0};
            hinge->autoConfigureConnectedAnchor = true;
            hinge->enableCollision = enableJointCollision;
            if (b.limits && useLimits) {
                hinge->useLimits = true;
                hinge->limits.min = b.limits->first;
                hinge->limits.max = b.limits->second;
            }
        }
        bodyOf[b.index] = rb;
        bodies_.push_back({b.index, boneGo});
    }
    built_ = true;
    updatedOnce_ = false;
    hook_ = sa->UpdateWorld().Add([this](Skeleton&) { Follow(); });
}

// Turns each body's world pose back into skeleton space: with this object at 30 degrees and a body
// at 120, the bone is set to 90. A bone whose object is gone is skipped and not overwritten.
void SkeletonRagdoll2D::Follow() {
    SkeletonAnimation* sa = skeletonAnimation_.Get();
    Skeleton* skeleton = sa ? sa->GetSkeleton() : nullptr;
    if (!skeleton) return;
    Transform* root = GetTransform();
    const float rootAngle = root->EulerAngles().z;
    auto& bones = skeleton->Bones();
    for (const BoneBody& bb : bodies_) {
        GameObject* o = bb.object.Get();
        if (!o) continue;
        Transform* t = o->GetTransform();
        Vector3 local = root->InverseTransformPoint(t->Position());
        bones[bb.bone].SetWorldPose(local, t->EulerAngles().z - rootAngle);
    }
}

// Clearing built_ lets a later Apply build a new set from the pose at that time.
void SkeletonRagdoll2D::Remove() {
    if (!built_) return;
    Unhook();
    for (const BoneBody& bb : bodies_)
        if (GameObject* o = bb.object.Get()) Object::Destroy(o);
    bodies_.clear();
    built_ = false;
    updatedOnce_ = false;
}

std::vector<GameObject*> SkeletonRagdoll2D::BoneObjects() const {
    std::vector<GameObject*> out;
    for (const BoneBody& bb : bodies_)
        if (GameObject* o = bb.object.Get()) out.push_back(o);
    return out;
}

// Matches the object's current name, so an object renamed after building is no longer found under
// its bone's name. If names repeat, the first in bone order wins.
GameObject* SkeletonRagdoll2D::GetBoneObject(std::string_view boneName) const {
    for (const BoneBody& bb : bodies_) {
        GameObject* o = bb.object.Get();
        if (o && o->Name() == boneName) return o;
    }
    return nullptr;
}

Rigidbody2D* SkeletonRagdoll2D::GetRigidbody(std::string_view boneName) const {
    GameObject* o = GetBoneObject(boneName);
    return o ? o->GetComponent<Rigidbody2D>() : nullptr;
}

// Null for a bone without a body, and also for top bones, which are built without a hinge.
HingeJoint2D* SkeletonRagdoll2D::GetJoint(std::string_view boneName) const {
    GameObject* o = GetBoneObject(boneName);
    return o ? o->GetComponent<HingeJoint2D>() : nullptr;
}

}  // namespace Platform
