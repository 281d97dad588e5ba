#pragma once
// Registers the skeleton and rope classes so prefabs can name them and set their fields:
// the components SkeletonAnimation (base Renderer), SkeletonRagdoll2D, Rope (base Renderer),
// RopeNode, RopeTack and RagdollBlast, and the value type RopeSettings ("userMayCut", "nodeCount");
// the timeline classes (TimelineAsset, TimelineClip, TimelineTrack, GroupTrack, TimelinePlayer
// and its enums) and LegacyAnimation with its states.
// Field names are the member names. Call once, after RegisterEngineClasses and
// RegisterRenderClasses, in the program's fixed registration order.
namespace Platform {
class Registry;
void RegisterAnimClasses(Registry& registry);
}  // namespace Platform
