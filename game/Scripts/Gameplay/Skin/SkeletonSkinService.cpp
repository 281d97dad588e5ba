/*
 * Dresses animated skeletons by merging several named skins into one. The service keeps an ordered
 * list of prefix and path pairs for a registered skeleton; SetupSkins, SetSkin and
 * RemoveSkinByPath edit that list, flatten it with Paths and pass it to the static UpdateSkin,
 * which rebuilds the merged skin instead of patching the one shown. SetupSkins has to come first,
 * since SetSkin, RemoveSkinByPath and GetCurrentSkins throw for a skeleton without an entry.
 * UpdateSkinSkeleton does the same merge from a plain list of names and stores no list. Both
 * routes share the two helpers that fill the skin and re-pose the skeleton.
 */
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"

#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/Skin.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"

namespace Game::Scripts::Gameplay::Skin {

namespace {

// Fills `combined` and no more: the caller still has to set it on the skeleton and then call
// ApplyPose. Without skeleton data the skin stays as it was passed in.
void ShowCombined(Platform::SkeletonAnimation* component, Platform::Skin& combined,
                  const std::vector<std::string>& paths) {
    const auto* data = component->GetSkeletonData();
    for (const auto& path : paths) {
        if (!data) break;
        if (auto skin = data->FindSkin(path)) combined.AddSkin(*skin);
    }
}

// Needs a component whose skeleton is not null; the callers check that first. The reset makes the
// slots take their attachments from the new skin, and the animation state is applied after it
// because a later reset would wipe out the animated pose.
void ApplyPose(Platform::SkeletonAnimation* component) {
    auto* skeleton = component->GetSkeleton();
    skeleton->SetToSetupPose();
    if (auto* state = component->GetAnimationState()) state->Apply(*skeleton);
}

}  // namespace

// The cut is at the last slash, so "/hat" has an empty prefix and "body/" has the prefix "body".
std::string SkeletonSkinService::GetPrefixes(const std::string& path) {
    auto cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(0, cut);
}

// An empty `paths` is not skipped: the skeleton then gets a combined skin with nothing added to
// it.
void SkeletonSkinService::UpdateSkin(Platform::SkeletonAnimation* skeleton,
                                     const std::vector<std::string>& paths) {
    if (!skeleton || !skeleton->GetSkeleton()) return;
    // A new object per call, so a skin set by an earlier call is not altered for whoever still
    // holds it.
    auto combined = std::make_shared<Platform::Skin>("combined");
    ShowCombined(skeleton, *combined, paths);
    skeleton->GetSkeleton()->SetSkin(Platform::SkinPtr(combined));
    ApplyPose(skeleton);
}

// The result points into skins_ and is valid until that vector grows or shrinks. The null check
// keeps a null argument from matching an entry whose handle no longer resolves to a component.
SkeletonSkinService::Entry* SkeletonSkinService::FindEntry(
    const Platform::SkeletonAnimation* skeleton) {
    if (!skeleton) return nullptr;
    for (auto& entry : skins_)
        if (entry.skeleton.Get() == skeleton) return &entry;
    return nullptr;
}

// The cast lets one search serve both overloads; the search changes nothing, and the result goes
// back out as const.
const SkeletonSkinService::Entry* SkeletonSkinService::FindEntry(
    const Platform::SkeletonAnimation* skeleton) const {
    return const_cast<SkeletonSkinService*>(this)->FindEntry(skeleton);
}

// Keeps the entry order, which is the order ShowCombined adds the skins in.
std::vector<std::string> SkeletonSkinService::Paths(const SkinEntries& entries) {
    std::vector<std::string> paths;
    paths.reserve(entries.size());
    for (const auto& [prefix, path] : entries) paths.push_back(path);
    return paths;
}

// Merges into the stored list instead of replacing it. With "body/normal" and "head/head" stored,
// passing "body/burnt" and "hat/red" leaves "body/burnt", "head/head", "hat/red". When one call
// holds two paths of the same prefix, the later one stays.
void SkeletonSkinService::SetupSkins(Platform::SkeletonAnimation* skeleton,
                                     const std::vector<std::string>& paths) {
    if (!skeleton) throw Platform::ArgumentMissingError("skeleton");
    Entry* entry = FindEntry(skeleton);
    if (!entry) {
        // The service outlives the scenes: skeletons of scenes gone are dropped here, else the
        // list grows by a figure every play.
        std::erase_if(skins_, [](const Entry& e) { return !e.skeleton.IsAlive(); });
        // Taken after the erase, which can move the remaining entries; nothing further down
        // resizes skins_, so the pointer holds to the end.
        entry = &skins_.emplace_back(Entry{skeleton, {}});
    }
    for (const auto& path : paths) {
        std::string prefix = GetPrefixes(path);
        bool replaced = false;
        for (auto& [p, stored] : entry->skins) {
            if (p != prefix) continue;
            stored = path;
            replaced = true;
            break;
        }
        if (!replaced) entry->skins.emplace_back(std::move(prefix), path);
    }
    UpdateSkin(skeleton, Paths(entry->skins));
}

// The match is on leading text, not on whole path parts: "body" removes "body/normal" and also
// "body_alt/x", and an empty path removes all entries. The skeleton stays registered even when its
// list ends up empty.
void SkeletonSkinService::RemoveSkinByPath(Platform::SkeletonAnimation* skeleton,
                                           const std::string& path) {
    Entry* entry = FindEntry(skeleton);
    if (!entry) throw Platform::KeyNotFoundError("SkeletonAnimation not found.");
    std::erase_if(entry->skins, [&](const auto& e) { return e.second.starts_with(path); });
    UpdateSkin(skeleton, Paths(entry->skins));
}

// Also accepts a skeleton that was not registered. A registered one keeps its now empty entry, so
// a following SetSkin fails on the missing prefix, not on the missing setup.
void SkeletonSkinService::RemoveAllSkin(Platform::SkeletonAnimation* skeleton) {
    if (!skeleton || !skeleton->GetSkeleton()) return;
    if (Entry* entry = FindEntry(skeleton)) entry->skins.clear();
    skeleton->GetSkeleton()->SetSkin(
        Platform::SkinPtr(std::make_shared<Platform::Skin>("default")));
    ApplyPose(skeleton);
}

// Swaps a part but cannot add one. With just "body/normal" stored, "body/burnt" takes its place,
// while "hat/red" throws and leaves the list and the shown skin as they were.
void SkeletonSkinService::SetSkin(Platform::SkeletonAnimation* skeleton, const std::string& path) {
    Entry* entry = FindEntry(skeleton);
    if (!entry)
        throw Platform::InvalidOperationError(
            "SkeletonAnimation not set up. Call SetupSkins first.");
    const std::string prefix = GetPrefixes(path);
    for (auto& [p, stored] : entry->skins) {
        if (p != prefix) continue;
        stored = path;
        UpdateSkin(skeleton, Paths(entry->skins));
        return;
    }
    throw Platform::KeyNotFoundError("Skin with prefix '" + prefix +
                                     "' not found in the current skins.");
}

SkinEntries SkeletonSkinService::GetCurrentSkins(Platform::SkeletonAnimation* skeleton) const {
    const Entry* entry = FindEntry(skeleton);
    if (!entry) throw Platform::KeyNotFoundError("SkeletonAnimation not found.");
    return entry->skins;
}

void UpdateSkinSkeleton::UpdateSkin(const std::vector<std::string>& names) {
    auto* go = GetGameObject();
    auto* component = go ? go->GetComponent<Platform::SkeletonAnimation>() : nullptr;
    if (!component || !component->GetSkeleton()) return;
    // The one skin is reused between calls, so it is emptied first; otherwise names from the last
    // call would stay in the mix.
    if (!combinedSkin)
        combinedSkin = std::make_shared<Platform::Skin>("combined");
    else
        combinedSkin->Clear();
    ShowCombined(component, *combinedSkin, names);
    component->GetSkeleton()->SetSkin(Platform::SkinPtr(combinedSkin));
    ApplyPose(component);
}

RP_REGISTRATION(Game, SkeletonSkinService) {
    registry.Add<SkeletonSkinService>("SkeletonSkinService",
                                      "Game.Scripts.Gameplay.Skin.SkeletonSkinService");
}

// Registered with Component as its base, unlike the service, because it sits on a game object and
// looks up its skeleton there.
RP_REGISTRATION(Game, UpdateSkinSkeleton) {
    registry
        .Add<UpdateSkinSkeleton>("UpdateSkinSkeleton",
                                 "Game.Scripts.Gameplay.Skin.UpdateSkinSkeleton")
        .Base<Platform::Component>();
}

}  // namespace Game::Scripts::Gameplay::Skin
