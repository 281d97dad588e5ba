#pragma once
// Signals of table loading (declare them on the bus before LoadBlueprint runs):
// - LoadBlueprintDataProgressSignal: getting the table set; 1 at once in resource mode, 0 when
//   a download starts, then the fraction of bytes received (never fired while the size is
//   unknown; always within 0..1).
// - ReadBlueprintProgressSignal: tables read so far (CurrentProgress of MaxBlueprint). Counted
//   under a lock on the workers; every fire is delivered on the main thread with the count it
//   had, in order, and all of them before LoadBlueprintDataSucceedSignal.
// - LoadBlueprintDataSucceedSignal: every table has been read (main thread).
namespace Quellspan::Signals {

class IProgressPercent {
public:
    virtual ~IProgressPercent() = default;
    virtual float Percent() const = 0;
};

class LoadBlueprintDataProgressSignal : public IProgressPercent {
public:
    float Percent() const override { return percent; }
    void SetPercent(float value) { percent = value; }
    float percent = 0;
};

class ReadBlueprintProgressSignal : public IProgressPercent {
public:
    int MaxBlueprint = 0;
    int CurrentProgress = 0;
    float Percent() const override {
        return MaxBlueprint == 0
                   ? 0.0f
                   : static_cast<float>(CurrentProgress) / static_cast<float>(MaxBlueprint);
    }
};

struct LoadBlueprintDataSucceedSignal {};

}  // namespace Quellspan::Signals
