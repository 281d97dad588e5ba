/*
 * Waits out a delay, then takes a built rag-doll apart in one call. Blow works in two passes over
 * the bones, first loosening or disabling hinges and then pushing bodies, and both draw from one
 * seeded generator. The order of bones, hinges and draws therefore decides the result, and
 * changing it changes the outcome for a given seed.
 */
#include "platform/anim/RagdollBlast.h"

#include <random>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

namespace Platform {

void RagdollBlast::Update() {
    if (blown_) return;
    elapsed_ += Time::DeltaTime();
    if (elapsed_ >= delay) Blow();
}

bool RagdollBlast::Blow() {
    SkeletonRagdoll2D* r = ragdoll.Get();
    // Fails before blown_ is set, so Update tries again each frame until the rag-doll is built.
    if (blown_ || !r || !r->IsBuilt()) return false;
    blown_ = true;
    GameObject* figure = r->GetGameObject();
    if (auto* sa = figure->GetComponent<SkeletonAnimation>()) {
        for (const std::string& skin : skins) {
            // A skin that throws is logged and the remaining ones are still applied.
            try {
                sa->SetSkin(skin);
            } catch (const std::exception& e) {
                Console::Error(std::string("RagdollBlast: ") + e.what());
            }
        }
    }
    ParticleSystem* blood = nullptr;
    for (Transform* c : figure->GetTransform()->Children())
        if (c->GetGameObject()->Name().find("Blood Particle") != std::string::npos) {
            blood = c->GetGameObject()->GetComponent<ParticleSystem>();
            break;
        }
    r->SetEnabled(false);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (GameObject* bone : r->BoneObjects()) {
        for (HingeJoint2D* h : bone->GetComponents<HingeJoint2D>()) {
            if (h->connectedBody.Get() &&
                h->connectedBody->GetGameObject()->GetTransform()->Parent() !=
                    figure->GetTransform())
                continue;  // a pin to something outside the figure (a rope tack) holds
            h->useLimits = false;
            // The head test comes first and short-circuits, so head hinges use up no random draw.
            if (bone->Name() == "head" || unit(rng) <= breakChance) h->SetEnabled(false);
        }
    }
    for (GameObject* bone : r->BoneObjects()) {
        auto* rb = bone->GetComponent<Rigidbody2D>();
        if (!rb) continue;
        // A draw of 0.5 pushes straight up; a draw of 0 gives (0.5, 0.5), normalised to about
        // (0.71, 0.71).
        Vector2 d = Vector2(-(unit(rng) - 0.5f), 0.5f).Normalized();
        rb->AddForce(d * impulse, ForceMode2D::Impulse);
        rb->AddForce(d * impulse, ForceMode2D::Impulse);
        if (blood && bloodCount > 0) blood->EmitAt(bone->GetTransform()->Position(), bloodCount);
    }
    return true;
}

}  // namespace Platform
