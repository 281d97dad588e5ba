#pragma once
// SkeletonSkinService: one skin path per slot prefix per skeleton, combined into one skin.
//
// The prefix of a path is the path without its last '/' part ("body/normal" -> "body",
// "a/b/c" -> "a/b"); a path without '/' is its own prefix ("head_burning").
//   SetupSkins(skeleton, paths)  registers the skeleton when new; each path replaces the entry
//                                of its prefix (keeping that prefix's place) or is appended;
//                                then rebuilds
//   RemoveSkinByPath(s, path)    drops every entry whose path starts with `path`, rebuilds;
//                                KeyNotFoundError "SkeletonAnimation not found." when unknown
//   RemoveAllSkin(s)             empties its entries; the skeleton shows a new empty "default"
//                                skin from the setup pose
//   SetSkin(s, path)             replaces the entry of an existing prefix (InvalidOperationError
//                                when not set up, KeyNotFoundError when the prefix is absent)
//   GetCurrentSkins(s)           a copy of the entries
// Rebuild: a new "combined" skin adding each stored skin the data has, in entry order (names
// it lacks are left out silently), set on the skeleton from the setup pose, with the animation
// state re-applied. Skeletons are held by handle, so a destroyed one is never confused with a
// new component at the same address; destroyed ones are dropped when a skeleton registers, so
// the count stays at the skeletons alive. Dispose empties everything.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/di/Hooks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Registry;
class SkeletonAnimation;
class Skin;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Skin {

// Insertion-ordered prefix -> path.
using SkinEntries = std::vector<std::pair<std::string, std::string>>;

class SkeletonSkinService : public Platform::IDisposableHook {
public:
    static std::string GetPrefixes(const std::string& path);
    // Combines `paths` into one skin on the skeleton (see above). Null or empty: nothing.
    static void UpdateSkin(Platform::SkeletonAnimation* skeleton,
                           const std::vector<std::string>& paths);

    void SetupSkins(Platform::SkeletonAnimation* skeleton, const std::vector<std::string>& paths);
    void RemoveSkinByPath(Platform::SkeletonAnimation* skeleton, const std::string& path);
    void RemoveAllSkin(Platform::SkeletonAnimation* skeleton);
    void SetSkin(Platform::SkeletonAnimation* skeleton, const std::string& path);
    SkinEntries GetCurrentSkins(Platform::SkeletonAnimation* skeleton) const;
    size_t RegisteredCount() const { return skins_.size(); }

    void Dispose() override { skins_.clear(); }

private:
    struct Entry {
        Platform::Handle<Platform::SkeletonAnimation> skeleton;
        SkinEntries skins;
    };
    Entry* FindEntry(const Platform::SkeletonAnimation* skeleton);
    const Entry* FindEntry(const Platform::SkeletonAnimation* skeleton) const;
    static std::vector<std::string> Paths(const SkinEntries& entries);

    std::vector<Entry> skins_;
};

// Combines skins on its own skeleton without the service, reusing one "combined" skin.
class UpdateSkinSkeleton : public Platform::Component {
public:
    void UpdateSkin(const std::vector<std::string>& names);

private:
    std::shared_ptr<Platform::Skin> combinedSkin;
};

}  // namespace Game::Scripts::Gameplay::Skin
