#pragma once
// RagdollBlast: blows a rag-doll apart once, `delay` seconds (scaled time) after it starts:
// sets the `skins` on the figure's skeleton, disables the rag-doll component, switches the
// angle limits of every hinge off and removes each hinge with probability breakChance (the
// head's always), then gives every bone body two impulses of `impulse` up and to a random
// side (uniform in [-0.5, 0.5] across, 0.5 up, normalised) and emits `bloodCount` particles
// at each bone from the figure's first child whose name contains "Blood Particle". Draws come
// from `seed`, so a blast repeats. Used by the showcase content and the tests; the game's
// figure handler has its own rules. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {

class SkeletonRagdoll2D;

class RagdollBlast : public Component {
public:
    // Blows now (once); false when already done or the rag-doll is not built.
    bool Blow();
    bool HasBlown() const { return blown_; }

    // Fields (registered under these names).
    Handle<SkeletonRagdoll2D> ragdoll;
    float delay = 1;
    float impulse = 50;
    float breakChance = 0.25f;
    int bloodCount = 6;
    std::uint32_t seed = 1;
    std::vector<std::string> skins;

protected:
    void Update() override;

private:
    float elapsed_ = 0;
    bool blown_ = false;
};

}  // namespace Platform
