#pragma once
// BaseView: the standard view of a screen or popup, a component on the root object of the
// screen's UI (IScreenView.h has the contract the presenters use).
//
// Visibility is the opacity of a canvas group (viewRoot; by default the group on the same object,
// which is added when missing): opacity 1 with touches on, or 0 with touches off. A view is
// invisible from its creation until Open() or Show(), and again after Close() or Hide().
//
// Creation (Awake), in order: viewRoot and screenTransition default to the components of the same
// object (no transition: the error "Can not find UIScreenTransition component in <name> screen",
// and Open/Close are then instant); the subclass's child bindings (BindViewFields); opacity 0;
// CreatedEvent(); IsReadyToUse() true for good. StartedEvent() runs on the first frame;
// DestroyingEvent() and then the ViewDidDestroy callbacks when the object is destroyed.
//
// Child bindings: a subclass names its fields in BindViewFields() with BindChild(field, "name").
// A field the prefab left unset is bound to the component of that class on the descendant object
// named exactly like the field (inactive objects included). Every field that stays unset is
// listed in one console error "<Class> on <object>: no child for field <name> (<Class>), ...",
// and is reported by MissingBindings(); the view is still usable, and presenters must treat such
// a field as absent.
//
// Open(): visible, intro animation awaited, "open screen view <name>" at info level, ViewDidOpen.
// Close(): outro awaited, "Close screen view <name>", invisible, ViewDidClose. Either ends early,
// without callbacks, when the view's object is destroyed during the animation. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/View/IScreenView.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/UIScreenTransition.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View {

class BaseView : public Platform::Component, public IScreenView {
public:
    BaseView() = default;
    // Copies the settings and the references (remapped into the copy); no callbacks.
    BaseView(const BaseView& other);

    virtual Platform::CanvasGroup* ViewRoot() const { return viewRoot.Get(); }
    virtual void SetViewRoot(Platform::CanvasGroup* group) { viewRoot = group; }
    Utilities::UIStuff::UIScreenTransition* ScreenTransition() const {
        return screenTransition.Get();
    }

    Platform::Transform* RectTransform() const override { return GetTransform(); }
    bool IsReadyToUse() const override { return isReadyToUse_; }
    Platform::Task<> Open() override;
    Platform::Task<> Close() override;
    void Hide() override { UpdateAlpha(0); }
    void Show() override { UpdateAlpha(1); }
    void DestroySelf() override;
    int AddViewDidClose(std::function<void()> callback) override {
        return Add(didClose_, std::move(callback));
    }
    void RemoveViewDidClose(int id) override { Remove(didClose_, id); }
    int AddViewDidOpen(std::function<void()> callback) override {
        return Add(didOpen_, std::move(callback));
    }
    void RemoveViewDidOpen(int id) override { Remove(didOpen_, id); }
    int AddViewDidDestroy(std::function<void()> callback) override {
        return Add(didDestroy_, std::move(callback));
    }
    void RemoveViewDidDestroy(int id) override { Remove(didDestroy_, id); }

    // Fields named in BindViewFields that were left unset at creation.
    const std::vector<std::string>& MissingBindings() const { return missing_; }

    Platform::Handle<Platform::CanvasGroup> viewRoot;
    Platform::Handle<Utilities::UIStuff::UIScreenTransition> screenTransition;

    // Registers BaseView's own fields on a view class's registration (call on the builder of
    // every registered view class) and the framework's view classes.
    template <class Builder>
    static Builder& RegisterFields(Builder& b) {
        return b.Field("viewRoot", &BaseView::viewRoot)
            .Field("screenTransition", &BaseView::screenTransition);
    }

protected:
    void Awake() override;
    void Start() override { StartedEvent(); }
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

    virtual void CreatedEvent() {}
    virtual void StartedEvent() {}
    virtual void DestroyingEvent() {}
    // Name the child bindings here (BindChild); runs during creation.
    virtual void BindViewFields() {}

    template <class T>
    void BindChild(Platform::Handle<T>& field, std::string_view fieldName) {
        if (field) return;
        if (Platform::GameObject* child = FindDescendant(fieldName)) {
            if constexpr (std::is_same_v<T, Platform::GameObject>) {
                field = child;
            } else if (T* c = child->GetComponent<T>()) {
                field = c;
            }
        }
        if (!field) NoteMissing(fieldName, typeid(T));
    }

private:
    Platform::GameObject* FindDescendant(std::string_view name) const;
    void NoteMissing(std::string_view field, std::type_index type);
    void UpdateAlpha(float value);

    using List = std::vector<std::pair<int, std::function<void()>>>;
    int Add(List& list, std::function<void()> cb);
    static void Remove(List& list, int id);
    static void Call(const List& list);

    bool isReadyToUse_ = false;
    std::vector<std::string> missing_;
    std::vector<std::string> missingText_;
    List didClose_, didOpen_, didDestroy_;
    int nextId_ = 0;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View
