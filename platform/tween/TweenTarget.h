#pragma once
// What a tween acts on, for two purposes:
// - liveness: a tween whose target is no longer alive is killed by the manager before it would
//   read or write the target again (OnKill runs, OnComplete does not);
// - identity: TweenManager::KillTarget(key) kills every tween on one target.
// Engine objects make one with TweenTargetOf(ObjectHandle) (TransformTweens.h); any other owner
// can supply its own key and probe.
#include <cstdint>
#include <functional>

namespace Platform {

struct TweenTarget {
    std::uint64_t key = 0;          // 0 = no identity
    std::function<bool()> isAlive;  // empty = never dies

    bool Alive() const { return !isAlive || isAlive(); }
};

}  // namespace Platform
