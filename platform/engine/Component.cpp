/*
 * Turns changes of a component's enabled flag and of its object's activity into lifecycle
 * callbacks. SetEnabled only stores the flag; Refresh then compares the wanted state with the
 * callbacks already made and makes up the difference. Refresh also enters the component in the
 * Application's update list and start queue, and the destructor takes it off the list.
 */
#include "platform/engine/Component.h"

#include "platform/core/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineDetail.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Platform {

namespace {
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}
}  // namespace

// Lifecycle flags, list position and destroy token source keep their defaults, so a copy goes
// through Awake and Start itself.
Component::Component(const Component& other)
    : Object(other), cloner_(other.cloner_), typeName_(other.typeName_), enabled_(other.enabled_) {}

Component::~Component() {
    if (liveIndex_ >= 0)
        if (Application* app = Application::Current()) app->Untrack(this);
}

CancellationToken Component::DestroyToken() const {
    if (!destroySource_) destroySource_.emplace();
    return destroySource_->Token();
}

Transform* Component::GetTransform() const {
    return gameObject_ ? gameObject_->GetTransform() : nullptr;
}

const std::string& Component::Name() const {
    return gameObject_ ? gameObject_->Name() : Object::Name();
}

void Component::SetName(std::string name) {
    if (gameObject_)
        gameObject_->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

const std::string& Component::Tag() const {
    return gameObject_ ? gameObject_->Tag() : EmptyString();
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
}

std::unique_ptr<Component> Component::Clone() const {
    // The captured copy constructor wins; copying by registered fields needs a type name.
    if (cloner_) return cloner_(*this);
    if (!typeName_.empty()) return Detail::CloneByRegistry(*this);
    throw NotSupportedError("Component on '" + Name() +
                            "' cannot be copied: its class is not copy constructible and has no "
                            "Clone override");
}

void Component::Refresh() {
    if (destroyed_ || !gameObject_ || isTransform_) return;
    Application* app = Application::Current();
    const bool activeObject = !gameObject_->dying_ && gameObject_->ActiveInHierarchy();
    if (activeObject && !awoken_) {
        // Set before the call, so a Refresh triggered inside Awake cannot run Awake again. If
        // Awake calls SetEnabled(false), the nested Refresh and the one below both find nothing to
        // do, and OnEnable is not called.
        awoken_ = true;
        Detail::SafeCall(this, "Awake", [this] { Awake(); });
        // Awake may have changed anything; start over with the new state.
        Refresh();
        return;
    }
    const bool shouldRun = activeObject && enabled_;
    if (shouldRun && !enabledCalled_) {
        // Also set first: an OnEnable that disables its own component then reaches the OnDisable
        // branch.
        enabledCalled_ = true;
        if (app) {
            app->Track(this);
            // Enabling again after Start has run does not queue a second Start.
            if (!started_) app->QueueStart(this);
        }
        Detail::SafeCall(this, "OnEnable", [this] { OnEnable(); });
    } else if (!shouldRun && enabledCalled_) {
        enabledCalled_ = false;
        if (app) app->Untrack(this);
        Detail::SafeCall(this, "OnDisable", [this] { OnDisable(); });
    }
}

}  // namespace Platform
