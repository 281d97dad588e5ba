#pragma once
// Sequence: a tween made of other tweens and callbacks laid out on one timeline.
//
// Build it before it starts (the first update after creation and delay); additions to a
// sequence that has started are refused with a console warning, as are tweens that have
// started, are already in a sequence, belong to another manager, or contain this sequence.
// A sequence put inside another is laid out already: further additions to it are refused.
// A tween put into a sequence leaves the manager's own list: the sequence drives it, its delay
// becomes a lead-in on the sequence's timeline, endless loops are cut to one cycle (warning).
//
// Layout calls (t in seconds on the sequence's timeline):
// - Append(tween): at the current end.        - Join(tween): at the start of the last
// - Insert(t, tween): at t.                     appended or inserted tween.
// - Prepend(tween): at 0, moving all else later by its length.
// - AppendInterval(s) / PrependInterval(s): empty time at the end / the start.
// - AppendCallback(fn) / InsertCallback(t, fn) / PrependCallback(fn): a call at that time.
//
// Playing: children render in time order (reverse order while a yoyo cycle plays backwards).
// A callback fires when the playhead reaches its time in the direction of play: a callback
// at 0 fires at the start and, with Restart loops, at every new cycle; with Yoyo loops it
// fires again whenever a backward cycle arrives back at the start (once per arrival).
#include <functional>

#include "platform/tween/Tween.h"

namespace Platform {

class Sequence : public TweenControl<Sequence> {
public:
    using TweenControl::TweenControl;

    operator Tween() const { return Tween(node_); }  // NOLINT: a sequence is a tween

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);

private:
    bool CanAdd(const Tween& tween, const char* call);
    bool CanEdit(const char* call);
};

extern template class TweenControl<Sequence>;

}  // namespace Platform
