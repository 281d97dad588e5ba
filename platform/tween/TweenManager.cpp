/*
 * Holds the top-level tweens of one manager, steps them in list order and removes them in two
 * stages. A kill marks the node and runs its OnKill and waiters; Compact erases marked nodes
 * later. While updating_ is set that erase is held back, so callbacks may add or kill tweens
 * without shifting the indexes of the walk in progress. The outermost walk clears the flag and
 * compacts. Nodes taken into a sequence are skipped here, because their parent drives them.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Console.h"
#include "platform/tween/SequenceNode.h"

namespace Platform {

using TweenDetail::SequenceNode;
using TweenDetail::TweenNode;

namespace {
void ReportCallbackFailure(const char* what) {
    Console::Exception(std::string("Tween callback failed: ") + what);
}
}  // namespace

TweenManager::~TweenManager() {
    // Callbacks that ask this manager to kill or count tweens now find an empty list, not the one
    // being walked.
    auto roots = std::move(roots_);
    roots_.clear();
    updating_ = true;  // nothing is compacted while we walk the old list
    for (auto& n : roots) {
        if (n->killed || n->parent) continue;
        try {
            MarkKilled(*n);
        } catch (const std::exception& e) {
            ReportCallbackFailure(e.what());
        }
    }
    // A node that outlives the list must not reach back into a destroyed manager; EffectiveEase
    // falls back to OutQuad on null.
    for (auto& n : roots) n->manager = nullptr;
}

// The list owns the node and the returned handle refers to it weakly, so dropping the handle does
// not end the tween.
Tween TweenManager::Add(std::shared_ptr<TweenNode> node) {
    node->manager = this;
    roots_.push_back(node);
    return Tween(node);
}

Sequence TweenManager::CreateSequence() {
    auto node = std::make_shared<SequenceNode>();
    node->manager = this;
    roots_.push_back(node);
    return Sequence(std::weak_ptr<TweenNode>(node));
}

void TweenManager::Update(float scaledDeltaTime, float unscaledDeltaTime) {
    if (inUpdate_) return;  // a callback cannot advance tweens that are mid-step
    inUpdate_ = true;
    // Already set when a callback run by KillRoots calls Update; that outer walk then does the
    // compacting.
    const bool outer = !updating_;
    updating_ = true;
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode* node = roots_[i].get();  // the list only grows during the walk
        if (node->killed || node->parent) continue;
        // Paused or finished tweens on a dead target go too (their waiters resume).
        if (!node->target.Alive()) {
            KillNode(*node, false);
            continue;
        }
        if (!node->playing || node->complete) continue;
        // Scaled delta 0.02 at time scale 0.5 gives 0.01; a result of 0 is ignored by Advance.
        const double dt =
            (node->independentUpdate ? unscaledDeltaTime : scaledDeltaTime) * node->timeScale;
        try {
            node->Advance(dt);
        } catch (const std::exception& e) {
            ReportCallbackFailure(e.what());
            KillNode(*node, false);
            continue;
        } catch (...) {
            ReportCallbackFailure("unknown exception");
            KillNode(*node, false);
            continue;
        }
        if (node->killed) continue;
        // CheckTarget sets targetLost during the step, also for a nested child. A completed tween
        // without auto-kill stays listed and is passed over above.
        if (node->targetLost || (node->complete && node->autoKill)) KillNode(*node, false);
    }
    if (outer) {
        updating_ = false;
        Compact();
    }
    inUpdate_ = false;
}

// The killed flag goes up first, so a callback that kills the same tween again returns at once and
// running loops stop. OnKill is called directly because Fire stays silent once the root is killed.
void TweenManager::MarkKilled(TweenNode& node) {
    node.killed = true;
    if (node.IsSequence()) {
        // Children go with their sequence: their OnKill and waiters run too, in time order.
        auto& seq = static_cast<SequenceNode&>(node);
        seq.ForEachChild([this](TweenNode& child) {
            if (!child.killed) MarkKilled(child);
        });
    }
    if (node.onKill) {
        auto keep = node.onKill;
        (*keep)();
    }
    node.ReleaseWaiters();
}

void TweenManager::KillNode(TweenNode& node, bool complete) {
    if (node.killed) return;
    if (complete && !node.complete) {
        try {
            node.CompleteNow();
        } catch (const std::exception& e) {
            ReportCallbackFailure(e.what());
        }
        // OnComplete may have killed the tween itself; going on would run OnKill twice.
        if (node.killed) return;
    }
    try {
        MarkKilled(node);
    } catch (const std::exception& e) {
        ReportCallbackFailure(e.what());
    }
    // May free the node if the list was its last owner, so don't touch it after this.
    if (!updating_) Compact();
}

int TweenManager::KillAll(bool complete) {
    return KillRoots([](const TweenDetail::TweenNode&) { return true; }, complete);
}

int TweenManager::KillTarget(std::uint64_t key, bool complete) {
    if (key == 0) return 0;
    return KillRoots([key](const TweenDetail::TweenNode& n) { return n.target.key == key; },
                     complete);
}

int TweenManager::KillRoots(const std::function<bool(const TweenDetail::TweenNode&)>& which,
                            bool complete) {
    std::vector<std::shared_ptr<TweenNode>> snapshot;
    for (auto& n : roots_)
        if (!n->killed && !n->parent && which(*n)) snapshot.push_back(n);
    const bool outer = !updating_;
    updating_ = true;
    int killed = 0;
    for (auto& n : snapshot) {
        // A callback may have killed a later pick: if the first of three kills the second, the
        // result is 2.
        if (n->killed) continue;
        KillNode(*n, complete);
        ++killed;
    }
    if (outer) {
        updating_ = false;
        Compact();
    }
    return killed;
}

int TweenManager::CountTarget(std::uint64_t key) const {
    if (key == 0) return 0;
    return static_cast<int>(std::count_if(roots_.begin(), roots_.end(), [key](const auto& n) {
        return !n->killed && !n->parent && n->target.key == key;
    }));
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(roots_.begin(), roots_.end(),
                                          [](const auto& n) { return !n->killed && !n->parent; }));
}

void TweenManager::Compact() {
    // Erasing keeps the order of the rest, which Update relies on for creation order.
    std::erase_if(roots_, [](const auto& n) { return n->killed || n->parent; });
}

}  // namespace Platform
