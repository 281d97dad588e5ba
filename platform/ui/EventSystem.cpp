/*
 * Turns the polled pointer state into enter, exit, down, up, click and drag calls on UI
 * components. Process hit-tests once, updates hover, then handles press, drag and release in that
 * order, so a press and release seen in the same step still work. The hovered, pressed and dragged
 * objects are kept as handles between steps, and one PointerEventData is shared by all the calls.
 * Disabling ends a held press and the hover through the same helpers.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/PointerInput.h"

namespace Platform {
namespace {

// Kept in enabling order, so the last live entry is the current system.
std::vector<Handle<EventSystem>>& EnabledSystems() {
    static std::vector<Handle<EventSystem>> list;
    return list;
}

// The object itself or its nearest ancestor with a component of interface H.
template <class H>
GameObject* Handler(GameObject* go) {
    // Disabled components are passed over, so an object whose handler is off lets an ancestor take
    // the event.
    for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject()->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return t->GetGameObject();
    }
    return nullptr;
}

// Calls fn on every enabled H of the object; the list is taken first so handlers may change it.
template <class H, class F>
bool Send(GameObject* go, F&& fn) {
    if (!go) return false;
    std::vector<Handle<Component>> targets;
    for (const auto& c : go->Components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& h : targets) {
        // Looked up again before each call, because an earlier handler may have destroyed or
        // disabled this component.
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c));
        any = true;
    }
    return any;
}

std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent())
        out.push_back(t->GetGameObject());
    return out;
}

}  // namespace

EventSystem* EventSystem::Current() {
    auto& list = EnabledSystems();
    std::erase_if(list, [](auto& h) { return !h.IsAlive(); });
    return list.empty() ? nullptr : list.back().Get();
}

void EventSystem::OnEnable() {
    EnabledSystems().emplace_back(this);
    Application* app = Application::Current();
    // Without an application input_ stays null and Process does nothing, though the system is
    // still listed.
    if (!app) return;
    input_ = &PointerInput::Install(*app);
    query_ =
        input_->AddUiQuery([this](int, Vector2 position) { return !RaycastAll(position).empty(); });
}

void EventSystem::OnDisable() {
    std::erase_if(EnabledSystems(), [this](auto& h) { return !h.IsAlive() || h.Get() == this; });
    // The query captures this, so it must go before the component does.
    if (input_ && query_) input_->RemoveUiQuery(query_);
    query_ = 0;
    // Handlers still get their pointer-up, end-drag and exit calls, but no click.
    if (held_) Release(nullptr, false);
    UpdateHover(nullptr);
    input_ = nullptr;
}

std::vector<UiRaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    UiSystem* ui = UiSystem::Find();
    return ui ? ui->Raycast(p) : std::vector<UiRaycastResult>{};
}

bool EventSystem::IsPointerOverGameObject() const {
    return input_ && !RaycastAll(input_->PointerPosition()).empty();
}

void EventSystem::UpdateHover(GameObject* over) {
    GameObject* old = hovered_.Get();
    if (old == over) return;
    // Only the difference between the two ancestor chains is notified. Moving from one child of a
    // panel to another exits the first and enters the second, while the panel hears nothing. Exits
    // run from the innermost object outwards, enters from the outermost inwards.
    auto oldChain = Chain(old), newChain = Chain(over);
    data_.pointerEnter = over;
    for (GameObject* go : oldChain)
        if (std::find(newChain.begin(), newChain.end(), go) == newChain.end())
            Send<IPointerExitHandler>(go, [&](auto& h) { h.OnPointerExit(data_); });
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
            Send<IPointerEnterHandler>(*it, [&](auto& h) { h.OnPointerEnter(data_); });
    hovered_ = over;
}

// Sends up, then click, then end-drag. The shared data is reset only afterwards, so handlers can
// still read the press and drag state.
void EventSystem::Release(GameObject* over, bool allowClick) {
    GameObject* press = press_.Get();
    data_.pointerPress = press;
    if (press) Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data_); });
    if (allowClick && data_.eligibleForClick && press) {
        GameObject* clickTarget = Handler<IPointerClickHandler>(over);
        // The click needs the release to resolve to the pressed object. Releasing over a child
        // without its own click handler still counts, as the search climbs to the parent.
        if (clickTarget && clickTarget == press) {
            ++data_.clickCount;
            Send<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(data_); });
        }
    }
    if (GameObject* drag = drag_.Get(); drag && data_.dragging)
        Send<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(data_); });
    press_ = nullptr;
    drag_ = nullptr;
    data_.pointerPress = data_.pointerDrag = nullptr;
    data_.dragging = false;
    data_.eligibleForClick = false;
    held_ = false;
}

void EventSystem::Process() {
    if (!input_) return;
    Vector2 pos = input_->PointerPosition();
    auto hits = RaycastAll(pos);
    GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
    data_.pointerId = input_->PrimaryPointerId();
    // Must precede the position update, since it needs the previous step's position.
    data_.delta = pos - data_.position;
    data_.position = pos;
    UpdateHover(over);

    if (input_->GetPointerDown()) {
        // A new press while one is held means no release was handled, so the old one ends without
        // a click.
        if (held_) Release(nullptr, false);
        held_ = true;
        data_.pressPosition = pos;
        data_.eligibleForClick = true;
        data_.dragging = false;
        // Movement before the press must not count as dragging.
        data_.delta = Vector2();
        data_.used = false;
        GameObject* press = Handler<IPointerDownHandler>(over);
        if (press)
            Send<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(data_); });
        else
            press = Handler<IPointerClickHandler>(over);
        press_ = press;
        drag_ = Handler<IDragHandler>(over);
        data_.pointerPress = press;
        data_.pointerDrag = drag_.Get();
    }
    if (held_) {
        GameObject* drag = drag_.Get();
        // Measured from the press point, not per step, so slow movement adds up. Squares avoid a
        // root: at threshold 10, an offset of (6, 8) gives 100 and starts the drag.
        if (drag && !data_.dragging &&
            (pos - data_.pressPosition).SqrMagnitude() >= dragThreshold * dragThreshold) {
            data_.dragging = true;
            Send<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(data_); });
            // A drag takes the pointer from the pressed object: no click after it.
            if (GameObject* press = press_.Get(); press && press != drag) {
                Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data_); });
                press_ = nullptr;
            }
            data_.eligibleForClick = false;
        }
        // Can follow OnBeginDrag in the same step. A pointer at rest sends nothing.
        if (drag && data_.dragging && data_.delta.SqrMagnitude() > 0)
            Send<IDragHandler>(drag, [&](auto& h) { h.OnDrag(data_); });
    }
    if (input_->GetPointerUp() && held_) Release(over, true);
}

}  // namespace Platform
