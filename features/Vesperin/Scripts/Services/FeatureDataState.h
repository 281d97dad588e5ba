#pragma once
// FeatureDataState: the project-wide flags of start-up loading. The loading screen sets each flag
// once its load has finished; nothing sets them back during a run. Modules that attach table rows
// to loaded data check IsBlueprintAndLocalDataLoaded to do it at once or wait.
namespace Vesperin::Scripts::Services {

class FeatureDataState {
public:
    bool IsBlueprintLoaded() const { return isBlueprintLoaded_; }
    void SetIsBlueprintLoaded(bool value) { isBlueprintLoaded_ = value; }
    bool IsLocalDataLoaded() const { return isLocalDataLoaded_; }
    void SetIsLocalDataLoaded(bool value) { isLocalDataLoaded_ = value; }
    bool IsBlueprintAndLocalDataLoaded() const { return isBlueprintLoaded_ && isLocalDataLoaded_; }

private:
    bool isBlueprintLoaded_ = false;
    bool isLocalDataLoaded_ = false;
};

}  // namespace Vesperin::Scripts::Services
