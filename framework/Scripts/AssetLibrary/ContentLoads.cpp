/*
 * Turns a content system load into a typed asset operation. Load and LoadLocation differ in how
 * they start the load and both end in Wrap, which ties waiting and releasing to that load and
 * converts its result on completion. Load errors pass through unchanged, while conversion errors
 * gain the key and the requested class name.
 */
#include "framework/Scripts/AssetLibrary/ContentLoads.h"

#include "platform/content/ContentSystem.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::AssetLibrary {

using Platform::ContentHandle;
using Platform::ContentStatus;

AssetHandle<> ContentLoads::Load(Platform::ContentSystem& content, Platform::PrefabLibrary& prefabs,
                                 const std::string& key, const AssetType& type) {
    return Wrap(content.LoadAsync(key), prefabs, key, type);
}

AssetHandle<> ContentLoads::LoadLocation(Platform::ContentSystem& content,
                                         Platform::PrefabLibrary& prefabs,
                                         const Platform::ContentLocation& location,
                                         const AssetType& type) {
    return Wrap(content.LoadLocationAsync(location), prefabs, location.primaryKey, type);
}

AssetHandle<> ContentLoads::Wrap(ContentHandle load, Platform::PrefabLibrary& prefabs,
                                 const std::string& key, const AssetType& type) {
    auto op = std::make_shared<AssetOperation>(key, type.type, type.name);
    op->SetWaiter([load] { load.WaitForCompletion(); });
    op->SetReleaser([load]() mutable { load.Release(); });
    std::weak_ptr<AssetOperation> weak = op;
    // Only the addresses are kept, so the type and the library must outlive the load;
    // AssetType::Of returns a static, which does.
    const AssetType* kind = &type;
    Platform::PrefabLibrary* library = &prefabs;
    load.OnCompleted([weak, kind, library](const ContentHandle& done) {
        auto target = weak.lock();
        // An abandoned request skips the conversion, so no template or texture is built for
        // nobody.
        if (!target || target->IsReleased()) return;
        if (done.Status() != ContentStatus::Succeeded) {
            target->Fail(done.FailureKind(), done.Error());
            return;
        }
        try {
            target->Succeed(kind->fromContent(done.Result(), AssetLoadContext{*library}));
        } catch (const Platform::Error& e) {
            target->Fail(e.Kind(),
                         "Cannot use '" + done.Key() + "' as " + kind->name + ": " + e.what());
        } catch (const std::exception& e) {
            target->Fail(Platform::ErrorKind::Format,
                         "Cannot use '" + done.Key() + "' as " + kind->name + ": " + e.what());
        }
    });
    return AssetHandle<>(op);
}

}  // namespace Tovarin::Scripts::AssetLibrary
