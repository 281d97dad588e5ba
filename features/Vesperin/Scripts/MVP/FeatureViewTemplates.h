#pragma once
// The view templates every screen, popup and list item of the game derives from.
//
//   FeatureBaseScreenViewTemplate   a screen's view (the screen flow's BaseView)
//   FeatureBasePopupViewTemplate    a popup's view (BaseView)
//   FeatureBaseItemViewTemplate     a list item's view (TViewMono)
//
// A view names its children once, in DeclareFields: each field is bound, at creation, to the
// component of its class on the descendant object named exactly like the field (inactive objects
// included), unless the prefab set it; and copies of the view point their fields at the copied
// children. So a screen's view is its fields plus one line per field:
//
//   class HomeScreenView : public FeatureBaseScreenViewTemplate {
//   public:
//       Platform::Handle<Platform::Button> btnPlay;
//       Platform::Handle<Platform::Text> txtLevel;
//   protected:
//       void DeclareFields(ViewFields& f) override { f("btnPlay", btnPlay)("txtLevel", txtLevel); }
//   };
//
// Screen and popup views report fields that found no child (BaseView's missing bindings); item
// views leave them unset silently (cells are often partial). Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/Scripts/UIModule/MVP/TViewMono.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace Vesperin::Scripts::MVP {

// What DeclareFields is handed: call it with (name, field) for every field.
class ViewFields {
public:
    template <class T>
    ViewFields& operator()(std::string_view name, Platform::Handle<T>& field) {
        visit_(
            name, [&field](Platform::GameObject* child) { Assign(field, child); },
            [&field](const Platform::CloneMap& map) { field = map.Remap(field); },
            [&field] { return static_cast<bool>(field); });
        return *this;
    }

    using Visit =
        std::function<void(std::string_view, std::function<void(Platform::GameObject*)>,
                           std::function<void(const Platform::CloneMap&)>, std::function<bool()>)>;
    explicit ViewFields(Visit visit) : visit_(std::move(visit)) {}

private:
    template <class T>
    static void Assign(Platform::Handle<T>& field, Platform::GameObject* child) {
        if constexpr (std::is_same_v<T, Platform::GameObject>) {
            field = child;
        } else {
            if (T* c = child->GetComponent<T>()) field = c;
        }
    }
    Visit visit_;
};

namespace Detail {
// The descendant of `root` named `name` (inactive ones included), depth first.
Platform::GameObject* FindDescendant(Platform::GameObject* root, std::string_view name);
void BindDeclared(Platform::GameObject* root, const std::function<void(ViewFields&)>& declare,
                  std::vector<std::string>* missing);
void RemapDeclared(const Platform::CloneMap& map, const std::function<void(ViewFields&)>& declare);
}  // namespace Detail

class FeatureBaseScreenViewTemplate
    : public Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView {
protected:
    virtual void DeclareFields(ViewFields&) {}
    void BindViewFields() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

class FeatureBasePopupViewTemplate
    : public Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView {
protected:
    virtual void DeclareFields(ViewFields&) {}
    void BindViewFields() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

class FeatureBaseItemViewTemplate : public Tovarin::Scripts::UIModule::MVP::TViewMono {
protected:
    virtual void DeclareFields(ViewFields&) {}
    void Awake() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Vesperin::Scripts::MVP
