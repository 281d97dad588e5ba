/*
 * Keeps child tweens and callbacks sorted by start time and plays them as the playhead moves. Goto
 * cuts a move into cycles and gives each stretch to RenderPass, which fires the callbacks it
 * crosses and sends children their local time through GotoNested. A child's parentKey holds the
 * last local time it was given; zero or more means it has been reached, and an unchanged key skips
 * the render. Halted() is tested after items and passes, because a callback may stop the node in
 * the middle of a step.
 */
#include "platform/tween/SequenceNode.h"

#include <algorithm>
#include <cmath>

namespace Platform::TweenDetail {

void SequenceNode::Place(Item item, bool beforeTies) {
    // With items at 0, 2, 2 and 5, a new item at 2 goes to index 3 by default and to index 1 with
    // beforeTies.
    auto at = beforeTies ? std::lower_bound(items_.begin(), items_.end(), item.start,
                                            [](const Item& i, double s) { return i.start < s; })
                         : std::upper_bound(items_.begin(), items_.end(), item.start,
                                            [](double s, const Item& i) { return s < i.start; });
    items_.insert(at, std::move(item));
}

void SequenceNode::Insert(double at, std::shared_ptr<TweenNode> child) {
    child->parent = this;
    lastInsertStart_ = at;
    // Span() has to be read before the child is moved into the Item on the next line.
    ExtendTo(at + child->Span());
    Place(Item{at, std::move(child), nullptr});
}

void SequenceNode::InsertCallback(double at, Callback cb, bool beforeTies) {
    ExtendTo(at);
    Place(Item{at, nullptr, std::move(cb)}, beforeTies);
}

void SequenceNode::ShiftAll(double by) {
    // Adding the same amount to every start keeps the order, so no new sort is needed.
    for (auto& it : items_) it.start += by;
    lastInsertStart_ += by;
    duration_ += by;
}

// Searches nested sequences too, but does not report the sequence itself; callers compare that
// separately.
bool SequenceNode::Contains(const TweenNode* n) const {
    for (const auto& it : items_) {
        if (!it.node) continue;
        if (it.node.get() == n) return true;
        if (it.node->IsSequence() && static_cast<const SequenceNode*>(it.node.get())->Contains(n))
            return true;
    }
    return false;
}

void SequenceNode::RenderChildForward(Item& it, double to) {
    const double local = to - it.start;
    if (local < 0) return;  // not reached yet
    // Capping at the span makes a finished child settle. For start 1 and span 2, times 2.5, 4 and
    // 5 give keys 1.5, 2 and 2, and the last one is skipped.
    const double key = std::min(local, it.node->Span());
    if (key == it.node->parentKey) return;
    it.node->parentKey = key;
    // Under Incremental the third cycle passes 2 plus the offset inherited from an enclosing
    // sequence. It is set before GotoNested so that this render already sees it.
    it.node->cycleOffset =
        loopType == LoopType::Incremental ? completedLoops + cycleOffset : cycleOffset;
    it.node->GotoNested(key);
}

void SequenceNode::RenderChildBackward(Item& it, double to) {
    const double local = to - it.start;
    if (local < 0) {
        // Only a child that was reached is sent back before its start, and only once, as the key
        // then drops to kBeforeStart.
        if (it.node->parentKey >= 0) {
            it.node->parentKey = kBeforeStart;
            it.node->GotoNested(kBeforeStart);
        }
        return;
    }
    const double key = std::min(local, it.node->Span());
    if (key == it.node->parentKey) return;
    it.node->parentKey = key;
    it.node->GotoNested(key);
}

// One stretch of play inside the current cycle; from/to are times on the sequence's timeline.
void SequenceNode::RenderPass(double from, double to, bool includeStart) {
    // Forward passes fire callbacks after from and up to to; backward ones from to up to just
    // before from. So a callback at 2 fires when play goes from 1 to 2 and not again from 2 to 3.
    if (to >= from) {
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& it = items_[i];
            if (it.start > to) break;
            if (it.node) {
                RenderChildForward(it, to);
            } else if (it.start > from || (includeStart && it.start == from)) {
                Fire(it.callback);
            }
            if (Halted()) return;
        }
    } else {
        // No early exit as in the forward loop: children that start after to must still be put
        // back before their start.
        for (size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            if (it.node) {
                RenderChildBackward(it, to);
            } else if (it.start < from && it.start >= to) {
                Fire(it.callback);
            }
            if (Halted()) return;
        }
    }
}

void SequenceNode::Goto(double pos) {
    const double full = FullDuration();
    if (pos > full) pos = full;
    if (pos < 0) pos = 0;
    if (!started) {
        if (!CheckTarget()) return;
        FireStartOnce();
        if (Halted()) return;
    }
    const double d = duration_;
    if (pos < position && d > 0) {
        // Moving back (an enclosing yoyo): within the current cycle the passes below handle
        // it; further back, start over and play forward to pos.
        std::int64_t current = completedLoops;
        // After the last loop completedLoops equals loops, one past the final cycle. With 3 loops
        // of 2 seconds at position 6, current becomes 2, so going back to 5 stays in the cycle
        // that began at 4, while 3 rewinds and replays.
        if (loops >= 0 && current >= loops) current = loops - 1;
        if (pos < static_cast<double>(current) * d) {
            Rewind();
        } else {
            completedLoops = current;
        }
    }
    const std::int64_t before = completedLoops;

    if (d <= 0) {
        // Only callbacks (or empty): each step plays whole cycles at once.
        const std::int64_t target = loops < 0 ? completedLoops + 1 : loops;
        std::int64_t played = 0;
        while (completedLoops < target && !Halted()) {
            if (played++ < kMaxCyclesPerStep) RenderPass(0, 0, true);
            ++completedLoops;
        }
        position = pos;
        if (!Halted()) FireProgress(before);
        return;
    }

    // Skip surplus whole cycles (they would only replay the same callbacks).
    if (pos > position) {
        const auto cycleNow = static_cast<std::int64_t>(std::floor(position / d));
        const auto cycleThen = static_cast<std::int64_t>(std::floor(pos / d));
        std::int64_t surplus = cycleThen - cycleNow - kMaxCyclesPerStep;
        if (surplus > 0) {
            // Only an even number of cycles is dropped, so a surplus of 5 skips 4. The count and
            // position move together, which leaves the place inside the cycle unchanged.
            surplus -= surplus % 2;  // keep the yoyo direction
            completedLoops += surplus;
            position += static_cast<double>(surplus) * d;
        }
    }

    // Each turn plays at most one cycle. With Restart, 2 second cycles and a move from 1.5 to 2.5,
    // the first turn plays 1.5 to 2 and rewinds, and the second plays 0 to 0.5.
    while (true) {
        const std::int64_t cycle = completedLoops;
        const double cycleStart = static_cast<double>(cycle) * d;
        const double cycleEnd = cycleStart + d;
        const double stepTo = std::min(pos, cycleEnd);
        const bool backward = loopType == LoopType::Yoyo && (cycle % 2) != 0;
        const double from = position - cycleStart;
        const double to = stepTo - cycleStart;
        const bool includeStart = passStartPending_;
        passStartPending_ = false;
        if (backward) {
            // Times are mirrored in an odd yoyo cycle: with a length of 2, going from 0.5 to 1
            // inside the cycle renders 1.5 down to 1.
            RenderPass(d - from, d - to, false);
        } else {
            RenderPass(from, to, includeStart);
        }
        if (Halted()) return;
        position = stepTo;
        if (stepTo < cycleEnd) break;
        // The cycle is done.
        ++completedLoops;
        // Leaves before the rewind below, so the children keep their end values after the last
        // cycle.
        if (loops >= 0 && completedLoops >= loops) break;
        if (loopType != LoopType::Yoyo) {
            // Reverse order lets the earliest child rewind last, so its start value is the one
            // that remains when several drive the same value.
            for (size_t i = items_.size(); i-- > 0;) {
                Item& it = items_[i];
                if (it.node && it.node->parentKey >= 0) {
                    it.node->parentKey = kBeforeStart;
                    it.node->cycleOffset = loopType == LoopType::Incremental
                                               ? completedLoops + cycleOffset
                                               : cycleOffset;
                    it.node->Rewind();
                }
            }
            passStartPending_ = true;
        }
        // A yoyo cycle begins where the last one ended, so there is nothing new to show at the
        // border.
        if (pos < cycleEnd || (pos == cycleEnd && loopType == LoopType::Yoyo)) break;
        if (pos == cycleEnd) {
            // Render the new cycle's start (its callbacks at time 0 fire now).
            RenderPass(0, 0, passStartPending_);
            passStartPending_ = false;
            if (Halted()) return;
            break;
        }
    }
    FireProgress(before);
}

void SequenceNode::Rewind() {
    for (size_t i = items_.size(); i-- > 0;) {
        Item& it = items_[i];
        if (it.node && it.node->parentKey >= 0) {
            it.node->parentKey = kBeforeStart;
            it.node->cycleOffset = cycleOffset;
            it.node->Rewind();
        }
    }
    position = 0;
    completedLoops = 0;
    complete = false;
    // Lets callbacks at time 0 fire again on the next forward pass. The started flag is not
    // touched here.
    passStartPending_ = true;
}

}  // namespace Platform::TweenDetail
