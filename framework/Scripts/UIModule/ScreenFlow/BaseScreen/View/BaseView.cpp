/*
 * Drives a view from creation to destruction: Awake settles the references and child bindings and
 * leaves the view transparent, then Open and Close wrap the transition's animations with opacity
 * changes. Both are coroutines that can outlive the view, so they check a handle after the wait
 * before touching members. The three callback lists share one id counter and are copied before
 * being called.
 */
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"

#include "framework/Scripts/UIModule/ScreenFlow/ScreenHelper.h"
#include "platform/core/Console.h"
#include "platform/engine/Transform.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View {

// Readiness, missing-field lists and the id counter are left at their defaults, so the copy builds
// its own in Awake. The two handles still point into the source until OnCloned remaps them.
BaseView::BaseView(const BaseView& other)
    : Platform::Component(other),
      viewRoot(other.viewRoot),
      screenTransition(other.screenTransition) {}

void BaseView::OnCloned(const Platform::CloneMap& map) {
    viewRoot = map.Remap(viewRoot);
    screenTransition = map.Remap(screenTransition);
}

void BaseView::Awake() {
    auto* go = GetGameObject();
    auto* ownGroup = go->GetOrAddComponent<Platform::CanvasGroup>();
    // A group assigned beforehand is kept, although the object's own group has been fetched or
    // added by then.
    if (!ViewRoot()) SetViewRoot(ownGroup);
    if (!screenTransition)
        screenTransition = go->GetComponent<Utilities::UIStuff::UIScreenTransition>();
    if (!screenTransition)
        Platform::Console::Error("Can not find UIScreenTransition component in " + Name() +
                                 " screen");
    BindViewFields();
    if (!missingText_.empty()) {
        std::string text =
            ::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(*this)) + " on " + Name() + ":";
        for (std::size_t i = 0; i < missingText_.size(); ++i)
            text += (i ? ", " : " ") + missingText_[i];
        Platform::Console::Error(text);
    }
    UpdateAlpha(0);
    CreatedEvent();
    isReadyToUse_ = true;
}

void BaseView::OnDestroy() {
    DestroyingEvent();
    List callbacks = didDestroy_;
    Call(callbacks);
}

Platform::GameObject* BaseView::FindDescendant(std::string_view name) const {
    Platform::GameObject* found = nullptr;
    GetGameObject()->ForEachInHierarchy(
        [&](Platform::GameObject* go) {
            // The root itself is excluded, and the first match visited wins when several
            // descendants share the name.
            if (!found && go != GetGameObject() && go->Name() == name) found = go;
        },
        true);
    return found;
}

void BaseView::NoteMissing(std::string_view field, std::type_index type) {
    missing_.emplace_back(field);
    missingText_.push_back("no child for field " + std::string(field) + " (" +
                           ::UIModule::ScreenFlow::ScreenHelper::SimpleName(type) + ")");
}

void BaseView::UpdateAlpha(float value) {
    auto* group = ViewRoot();
    if (!group) return;
    group->SetAlpha(value);
    // Only full opacity takes touches: 0.5 would be drawn but neither block raycasts nor be
    // interactable.
    const bool touches = value >= 1;
    group->SetBlocksRaycasts(touches);
    group->SetInteractable(touches);
}

Platform::Task<> BaseView::Open() {
    // Lives in the coroutine frame, so it can still be asked after the wait when this object may
    // be gone.
    Platform::Handle<BaseView> self(this);
    UpdateAlpha(1);
    if (auto* t = ScreenTransition()) co_await t->PlayIntroAnim();
    if (!self.IsAlive()) co_return;
    Platform::Console::Log("open screen view " + Name());
    // Iterating a local copy lets a callback add or remove registrations, or destroy the view,
    // without invalidating the loop.
    List callbacks = didOpen_;
    Call(callbacks);
}

Platform::Task<> BaseView::Close() {
    Platform::Handle<BaseView> self(this);
    if (auto* t = ScreenTransition()) co_await t->PlayOutroAnim();
    if (!self.IsAlive()) co_return;
    Platform::Console::Log("Close screen view " + Name());
    UpdateAlpha(0);
    List callbacks = didClose_;
    Call(callbacks);
}

void BaseView::DestroySelf() {
    Platform::Object::Destroy(GetGameObject());
}

// Ids start at 1 and are not reused within a view, so 0 can stand for no registration.
int BaseView::Add(List& list, std::function<void()> cb) {
    list.emplace_back(++nextId_, std::move(cb));
    return nextId_;
}

void BaseView::Remove(List& list, int id) {
    std::erase_if(list, [id](const auto& e) { return e.first == id; });
}

void BaseView::Call(const List& list) {
    for (const auto& [id, cb] : list)
        if (cb) cb();
}

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View
