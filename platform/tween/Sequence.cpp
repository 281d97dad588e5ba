/*
 * Lays out a sequence through chainable calls. Each call first passes CanEdit, or CanAdd when it
 * brings a tween, and then gives the item and its time to the SequenceNode behind the handle. A
 * call that is turned down leaves the timeline as it was and still returns *this, so a chain
 * carries on. An inactive sequence handle is ignored without a warning.
 */
#include "platform/tween/Sequence.h"

#include <string>

#include "platform/core/Console.h"
#include "platform/tween/SequenceNode.h"
#include "platform/tween/TweenNode.h"

namespace Platform {

using TweenDetail::SequenceNode;
using TweenDetail::TweenNode;

namespace {
void Refuse(const char* call, const char* why) {
    Console::Warning(std::string("Sequence.") + call + ": " + why);
}

// The cast is unchecked, so the node must be a SequenceNode; CanAdd asks IsSequence() before using
// it on a child.
SequenceNode* SeqOf(const std::shared_ptr<TweenNode>& n) {
    return static_cast<SequenceNode*>(n.get());
}

TweenDetail::Callback Wrap(std::function<void()> fn) {
    if (!fn) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(fn));
}
}  // namespace

bool Sequence::CanEdit(const char* call) {
    auto n = Node();
    if (!n) return false;
    if (n->parent) {
        // Its parent laid it out already; build a sequence before nesting it.
        Refuse(call, "the sequence is inside another sequence");
        return false;
    }
    if (n->started) {
        Refuse(call, "the sequence has already started");
        return false;
    }
    return true;
}

bool Sequence::CanAdd(const Tween& tween, const char* call) {
    if (!CanEdit(call)) return false;
    auto self = Node();
    auto child = tween.Node();
    if (!child) {
        Refuse(call, "the tween is not active");
        return false;
    }
    if (child == self) {
        Refuse(call, "a sequence cannot contain itself");
        return false;
    }
    if (child->parent) {
        Refuse(call, "the tween is already inside a sequence");
        return false;
    }
    if (child->started) {
        Refuse(call, "the tween has already started");
        return false;
    }
    if (child->manager != self->manager) {
        Refuse(call, "the tween belongs to another manager");
        return false;
    }
    if (child->IsSequence() && SeqOf(child)->Contains(self.get())) {
        Refuse(call, "the tween contains this sequence");
        return false;
    }
    // Done after the refusals, so a refused tween keeps its endless loops, and before the insert,
    // which adds the child's Span() to the timeline.
    if (child->loops < 0) {
        Console::Warning(std::string("Sequence.") + call +
                         ": endless loops inside a sequence play once");
        child->loops = 1;
    }
    return true;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (CanAdd(tween, "Append")) {
        auto n = Node();
        // The end includes empty time: after a 2 second tween and AppendInterval(1), the next one
        // starts at 3.
        SeqOf(n)->Insert(n->CycleDuration(), tween.Node());
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (CanAdd(tween, "Join")) {
        auto n = Node();
        // On an empty sequence the last start is 0, so Join then acts like Append. Callbacks do
        // not move it.
        SeqOf(n)->Insert(SeqOf(n)->LastInsertStart(), tween.Node());
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (CanAdd(tween, "Insert")) {
        SeqOf(Node())->Insert(atSeconds > 0 ? atSeconds : 0, tween.Node());
    }
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (CanAdd(tween, "Prepend")) {
        auto child = tween.Node();
        SequenceNode* s = SeqOf(Node());
        // Shift first: inserted before the shift, the child would be moved along with the rest.
        // The insert also makes 0 the last start, so a following Join runs beside the prepended
        // tween.
        s->ShiftAll(child->Span());
        s->Insert(0, child);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (CanEdit("AppendInterval") && seconds > 0) {
        SequenceNode* s = SeqOf(Node());
        s->ExtendTo(s->CycleDuration() + seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (CanEdit("PrependInterval") && seconds > 0) SeqOf(Node())->ShiftAll(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (CanEdit("AppendCallback") && fn) {
        SequenceNode* s = SeqOf(Node());
        s->InsertCallback(s->CycleDuration(), Wrap(std::move(fn)));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (CanEdit("InsertCallback") && fn)
        SeqOf(Node())->InsertCallback(atSeconds > 0 ? atSeconds : 0, Wrap(std::move(fn)));
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    // The final true places the callback ahead of other items at 0, so of two prepended callbacks
    // the later added one fires first.
    if (CanEdit("PrependCallback") && fn)
        SeqOf(Node())->InsertCallback(0, Wrap(std::move(fn)), true);
    return *this;
}

}  // namespace Platform
