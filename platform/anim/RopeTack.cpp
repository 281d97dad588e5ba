/*
 * Joins a named bone of an active rag-doll and this object into a hinged pair, trying again from
 * Update until an attempt either succeeds or finds that the bone name is missing.
 */
#include "platform/anim/RopeTack.h"

#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {

void RopeTack::Update() {
    if (!attached_ && !failed_) TryAttach();
}

bool RopeTack::TryAttach() {
    if (attached_) return true;
    SkeletonRagdoll2D* r = ragdoll.Get();
    if (failed_ || !r || !r->IsActive()) return false;
    GameObject* bone = r->GetBoneObject(boneName);
    if (!bone) {
        // Latched so that later calls skip the lookup and the error is written once; a rag-doll
        // that is not active yet leaves it unset and is tried again.
        failed_ = true;
        Console::Error("RopeTack '" + Name() + "': the rag-doll has no bone '" + boneName + "'");
        return false;
    }
    Transform* t = GetTransform();
    t->SetParent(bone->GetTransform());
    t->SetPosition(bone->GetTransform()->Position() + Vector3(0, connectBoneOffset, 0));
    auto* body = GetGameObject()->GetOrAddComponent<Rigidbody2D>();
    auto* hinge = bone->AddComponent<HingeJoint2D>();
    hinge->anchor = {connectBoneOffset, 0};
    hinge->connectedBody = body;
    joint_ = hinge;
    attached_ = true;
    return true;
}

}  // namespace Platform
