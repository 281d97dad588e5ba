#pragma once
// Internal: a timeline of child tweens and callbacks. Children are rendered in time order when
// playing forwards and in reverse order when a yoyo cycle plays backwards, so chained tweens of
// one value always leave the value of the latest one. Callbacks fire when the playhead crosses
// their time in the direction of play; a time that two cycles share (the start of a yoyo
// cycle, which is the end of the one before) fires once.
#include <memory>
#include <vector>

#include "platform/tween/TweenNode.h"

namespace Platform::TweenDetail {

class SequenceNode final : public TweenNode {
public:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenNode> node;  // null for a callback
        Callback callback;
    };

    bool IsSequence() const override { return true; }
    double CycleDuration() const override { return duration_; }
    void Goto(double pos) override;
    void Rewind() override;

    // Building; the caller has validated the child. Items stay sorted by start time, ties in
    // insertion order.
    void Insert(double at, std::shared_ptr<TweenNode> child);
    void InsertCallback(double at, Callback cb, bool beforeTies = false);
    void ShiftAll(double by);  // prepend: moves every item later
    void ExtendTo(double end) { duration_ = std::max(duration_, end); }
    double LastInsertStart() const { return lastInsertStart_; }
    bool Contains(const TweenNode* n) const;
    template <class Fn>
    void ForEachChild(Fn&& fn) {
        for (auto& it : items_)
            if (it.node) fn(*it.node);
    }

private:
    void Place(Item item, bool beforeTies = false);
    void RenderPass(double from, double to, bool includeStart);
    void RenderChildForward(Item& it, double to);
    void RenderChildBackward(Item& it, double to);

    std::vector<Item> items_;
    double duration_ = 0;
    double lastInsertStart_ = 0;
    bool passStartPending_ = true;  // fire callbacks at the very start of the current cycle
};

}  // namespace Platform::TweenDetail
