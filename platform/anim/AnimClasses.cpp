/*
 * Describes the animation types to the registry, so that their members can be reached by name, and
 * then names the types that prefab references may point to. Some types bring their own static
 * Register function, while the others have their fields listed here by hand. In each listed field
 * the compiler checks the member pointer but not the string beside it, so a misspelt name still
 * builds.
 */
#include "platform/anim/AnimClasses.h"

#include "platform/anim/LegacyAnimation.h"
#include "platform/anim/RagdollBlast.h"
#include "platform/anim/Rope.h"
#include "platform/anim/RopeNode.h"
#include "platform/anim/RopeTack.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/anim/TimelineAsset.h"
#include "platform/anim/TimelinePlayer.h"
#include "platform/core/Registry.h"
#include "platform/engine/Component.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/render/Renderer.h"

namespace Platform {

void RegisterAnimClasses(Registry& reg) {
    // These three keep their field lists in their own classes, so a new field of theirs is
    // declared there and not in this function.
    TimelineAsset::Register(reg);
    TimelinePlayer::Register(reg);
    LegacyAnimation::Register(reg);
    // Marked as a value type and given no base: it is plain data, not a component of its own.
    reg.Add<RopeSettings>("RopeSettings", "Platform.RopeSettings")
        .ValueType()
        .Field("userMayCut", &RopeSettings::userMayCut)
        .Field("nodeCount", &RopeSettings::nodeCount);
    // The first two fields belong to Renderer and are listed again with pointers to the base
    // members. Rope below does the same, so a change to how these two are exposed has to be made
    // in both lists.
    reg.Add<SkeletonAnimation>("SkeletonAnimation", "Platform.SkeletonAnimation")
        .Base<Renderer>()
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material)
        .Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("initialSkins", &SkeletonAnimation::initialSkins)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("color", &SkeletonAnimation::color);
    SkeletonGraphic::Register(reg);
    // Derives from Component rather than Renderer, so it has no sorting order or material to list.
    reg.Add<SkeletonRagdoll2D>("SkeletonRagdoll2D", "Platform.SkeletonRagdoll2D")
        .Base<Component>()
        .Field("startingBoneName", &SkeletonRagdoll2D::startingBoneName)
        .Field("stopBoneNames", &SkeletonRagdoll2D::stopBoneNames)
        .Field("applyOnStart", &SkeletonRagdoll2D::applyOnStart)
        .Field("thickness", &SkeletonRagdoll2D::thickness)
        .Field("rootMass", &SkeletonRagdoll2D::rootMass)
        .Field("massFalloffFactor", &SkeletonRagdoll2D::massFalloffFactor)
        .Field("gravityScale", &SkeletonRagdoll2D::gravityScale)
        .Field("linearDrag", &SkeletonRagdoll2D::linearDrag)
        .Field("angularDrag", &SkeletonRagdoll2D::angularDrag)
        .Field("useLimits", &SkeletonRagdoll2D::useLimits)
        .Field("enableJointCollision", &SkeletonRagdoll2D::enableJointCollision)
        .Field("colliderLayer", &SkeletonRagdoll2D::colliderLayer);
    // Unlike the ragdoll, a rope is itself a Renderer. Its list mixes values for drawing, such as
    // lineWidth and color, with physical ones such as nodeMass and the two drags.
    reg.Add<Rope>("Rope", "Platform.Rope")
        .Base<Renderer>()
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material)
        .Field("settings", &Rope::settings)
        .Field("startTack", &Rope::startTack)
        .Field("endTack", &Rope::endTack)
        .Field("length", &Rope::length)
        .Field("nodeWidth", &Rope::nodeWidth)
        .Field("nodeMass", &Rope::nodeMass)
        .Field("gravityScale", &Rope::gravityScale)
        .Field("linearDrag", &Rope::linearDrag)
        .Field("angularDrag", &Rope::angularDrag)
        .Field("lineWidth", &Rope::lineWidth)
        .Field("color", &Rope::color)
        .Field("nodeLayer", &Rope::nodeLayer);
    // Has no fields to fill, but is still added by name and appears among the prefab references
    // below.
    reg.Add<RopeNode>("RopeNode", "Platform.RopeNode").Base<Component>();
    // Both this type and RagdollBlast below have their own ragdoll field, so each is pointed at a
    // ragdoll separately.
    reg.Add<RopeTack>("RopeTack", "Platform.RopeTack")
        .Base<Component>()
        .Field("ragdoll", &RopeTack::ragdoll)
        .Field("boneName", &RopeTack::boneName)
        .Field("connectBoneOffset", &RopeTack::connectBoneOffset);
    reg.Add<RagdollBlast>("RagdollBlast", "Platform.RagdollBlast")
        .Base<Component>()
        .Field("ragdoll", &RagdollBlast::ragdoll)
        .Field("delay", &RagdollBlast::delay)
        .Field("impulse", &RagdollBlast::impulse)
        .Field("breakChance", &RagdollBlast::breakChance)
        .Field("bloodCount", &RagdollBlast::bloodCount)
        .Field("seed", &RagdollBlast::seed)
        .Field("skins", &RagdollBlast::skins);
    // Reference fields of these types can be filled from prefabs.
    PrefabReferences::Register<SkeletonAnimation>("SkeletonAnimation");
    // The strings in these calls repeat the short names given to reg.Add above, so a rename should
    // touch both places. RopeTack and RagdollBlast are added to the registry but not listed here.
    PrefabReferences::Register<SkeletonRagdoll2D>("SkeletonRagdoll2D");
    PrefabReferences::Register<Rope>("Rope");
    PrefabReferences::Register<RopeNode>("RopeNode");
}

}  // namespace Platform
