/*
 * Binds view fields to child objects by name and re-points them when a view is cloned. A view's
 * DeclareFields serves both passes: each builds a ViewFields with its own visitor, which picks the
 * callbacks it needs from assign, remap and isSet, and then lets the view run through its fields.
 * Screens and popups log the names left unbound, while items pass no list and stay silent.
 */
#include "features/Vesperin/Scripts/MVP/FeatureViewTemplates.h"

#include <string>
#include <vector>

#include "framework/Scripts/UIModule/ScreenFlow/ScreenHelper.h"
#include "platform/core/Console.h"

namespace Vesperin::Scripts::MVP {

namespace Detail {

// Tests a child before its descendants, but finishes that child's whole subtree before moving to
// the next sibling. With children A (holding a "btn") and then "btn", the one inside A wins. The
// root itself is never matched, and a null root gives null.
Platform::GameObject* FindDescendant(Platform::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (Platform::Transform* child : root->GetTransform()->Children()) {
        Platform::GameObject* object = child->GetGameObject();
        if (object->Name() == name) return object;
        if (auto* found = FindDescendant(object, name)) return found;
    }
    return nullptr;
}

void BindDeclared(Platform::GameObject* root, const std::function<void(ViewFields&)>& declare,
                  std::vector<std::string>* missing) {
    ViewFields fields([&](std::string_view name, auto assign, auto, auto isSet) {
        if (isSet()) return;
        if (Platform::GameObject* child = FindDescendant(root, name)) assign(child);
        // Asked a second time because assign leaves the field empty when the child exists but
        // lacks the wanted component; both cases count as missing.
        if (!isSet() && missing) missing->emplace_back(name);
    });
    declare(fields);
}

void RemapDeclared(const Platform::CloneMap& map, const std::function<void(ViewFields&)>& declare) {
    ViewFields fields([&](std::string_view, auto, auto remap, auto) { remap(map); });
    declare(fields);
}

}  // namespace Detail

namespace {
// BaseView's own report of unbound fields goes through BindChild; the templates bind by hand, so
// they report in the same words.
void Report(const Platform::Component& view, const std::vector<std::string>& missing) {
    if (missing.empty()) return;
    std::string text = ::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(view)) + " on " +
                       view.Name() + ": no child for field ";
    for (std::size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
    Platform::Console::Error(text);
}
}  // namespace

void FeatureBaseScreenViewTemplate::BindViewFields() {
    std::vector<std::string> missing;
    Detail::BindDeclared(
        GetGameObject(), [this](ViewFields& f) { DeclareFields(f); }, &missing);
    Report(*this, missing);
}

void FeatureBaseScreenViewTemplate::OnCloned(const Platform::CloneMap& map) {
    // The base remaps its own state first; the declared fields follow.
    BaseView::OnCloned(map);
    Detail::RemapDeclared(map, [this](ViewFields& f) { DeclareFields(f); });
}

void FeatureBasePopupViewTemplate::BindViewFields() {
    std::vector<std::string> missing;
    Detail::BindDeclared(
        GetGameObject(), [this](ViewFields& f) { DeclareFields(f); }, &missing);
    Report(*this, missing);
}

void FeatureBasePopupViewTemplate::OnCloned(const Platform::CloneMap& map) {
    BaseView::OnCloned(map);
    Detail::RemapDeclared(map, [this](ViewFields& f) { DeclareFields(f); });
}

void FeatureBaseItemViewTemplate::Awake() {
    Detail::BindDeclared(
        GetGameObject(), [this](ViewFields& f) { DeclareFields(f); }, nullptr);
}

void FeatureBaseItemViewTemplate::OnCloned(const Platform::CloneMap& map) {
    TViewMono::OnCloned(map);
    Detail::RemapDeclared(map, [this](ViewFields& f) { DeclareFields(f); });
}

}  // namespace Vesperin::Scripts::MVP
