/*
 * Turns three signals into preload requests to the asset library. The two scene-change signals go
 * through OnSceneChange and CheckToPreload, which look for a table record per target, while the
 * manual signal brings its own lists and goes straight to PreLoadAll. Both routes end in PreLoad,
 * called once per content class. The key lists travel as pointers to vectors owned by the record
 * or the signal, so this class copies no keys.
 */
#include "features/Vesperin/Scripts/Services/Preload/FeaturePreLoadServices.h"

#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Json.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace Vesperin::Scripts::Services {

namespace {
using Tovarin::Scripts::UIModule::ScreenFlow::Signals::FinishLoadingNewSceneSignal;
using Tovarin::Scripts::UIModule::ScreenFlow::Signals::StartLoadingNewSceneSignal;
}  // namespace

FeaturePreLoadServices::FeaturePreLoadServices(
    std::shared_ptr<Platform::SignalBus> signalBus, std::shared_ptr<IGameAssets> gameAssets,
    std::shared_ptr<Blueprints::FeaturePreloadBlueprint> preloadBlueprint)
    : signalBus_(std::move(signalBus)),
      gameAssets_(std::move(gameAssets)),
      preloadBlueprint_(std::move(preloadBlueprint)) {}

FeaturePreLoadServices::~FeaturePreLoadServices() {
    // The handlers capture this and must not stay subscribed after the object is gone.
    Dispose();
}

void FeaturePreLoadServices::Initialize() {
    // The last argument is the phase that a record's IsStartLoadBool has to equal: true for this
    // signal, false for the finish signal below.
    tokens_.push_back(signalBus_->Subscribe<StartLoadingNewSceneSignal>([this](const auto& signal) {
        OnSceneChange(signal.CurrentScreenName, signal.TargetScreenName, true);
    }));
    tokens_.push_back(
        signalBus_->Subscribe<FinishLoadingNewSceneSignal>([this](const auto& signal) {
            OnSceneChange(signal.CurrentScreenName, signal.TargetScreenName, false);
        }));
    tokens_.push_back(signalBus_->Subscribe<Signals::FeatureManuallyPreloadSignal>(
        [this](const Signals::FeatureManuallyPreloadSignal& signal) {
            // The braces fill Lists by position. All six members have the same type, so the
            // compiler would not notice two swapped lists, and their keys would be requested as
            // the wrong content class. Keep the order equal to the struct's, here and in
            // CheckToPreload.
            PreLoadAll(signal.TargetScene, {&signal.ListGameObject, &signal.ListTextures,
                                            &signal.ListSprite, &signal.ListScriptableObject,
                                            &signal.ListTextAssets, &signal.ListAudioClips});
        }));
}

void FeaturePreLoadServices::Dispose() {
    for (const auto& token : tokens_) signalBus_->TryUnsubscribe(token);
    tokens_.clear();
}

// Defined in this source file and not in the header, so it serves the content classes PreLoadAll
// names. A call from another source file with a further class would compile but fail to link.
template <class T>
void FeaturePreLoadServices::PreLoad(const std::string& sceneName,
                                     const std::vector<std::string>* keys) {
    if (keys == nullptr || keys->empty()) return;
    // The handles are the asset library's to keep; nothing waits here.
    (void)gameAssets_->PreloadAsync<T>(sceneName, keys);
}

void FeaturePreLoadServices::PreLoadAll(const std::string& sceneName, const Lists& lists) {
    PreLoad<Platform::GameObject>(sceneName, lists.gameObjects);
    PreLoad<Platform::Texture2D>(sceneName, lists.textures);
    PreLoad<Platform::Sprite>(sceneName, lists.sprites);
    PreLoad<nlohmann::ordered_json>(sceneName, lists.dataAssets);
    PreLoad<std::string>(sceneName, lists.textAssets);
    PreLoad<Platform::AudioClip>(sceneName, lists.audioClips);
}

void FeaturePreLoadServices::OnSceneChange(const std::vector<std::string>& current,
                                           const std::vector<std::string>& targets, bool start) {
    // Only the first current scene counts: current {A, B} with targets {C, D} checks A to C and A
    // to D, never B. The empty test avoids calling front() on an empty vector, which is undefined.
    const std::string source = current.empty() ? std::string() : current.front();
    for (const auto& target : targets) CheckToPreload(source, target, start);
}

void FeaturePreLoadServices::CheckToPreload(const std::string& source, const std::string& target,
                                            bool start) {
    // Without a table only the scene-change route goes quiet; manual preloads do not pass through
    // here.
    if (!preloadBlueprint_) return;
    for (const auto& [id, record] : *preloadBlueprint_) {
        // The phase is part of the match, so one pair of scenes can have one record for the start
        // and another for the finish. Null records are skipped.
        if (!record || record->SourceScene != source || record->TargetScene != target ||
            record->IsStartLoadBool() != start)
            continue;
        // Only the first matching record acts for this pair and phase.
        if (record->IsManuallyLoadOnlyBool()) return;
        PreLoadAll(target, {&record->ListGameObject, &record->ListTextures, &record->ListSprite,
                            &record->ListScriptableObject, &record->ListTextAssets,
                            &record->ListAudioClips});
        return;
    }
}

}  // namespace Vesperin::Scripts::Services
