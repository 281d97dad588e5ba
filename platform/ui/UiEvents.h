#pragma once
// Pointer events of the UI and the listener lists of widgets.
//
// The EventSystem sends these to components that implement the handler interfaces, on the
// object under the pointer or the nearest ancestor that handles the event (every handling
// component of that object gets it, in component order):
//   enter / exit    the pointer moves onto / off an object (sent up the hierarchy to each
//                   object that starts or stops being under it);
//   down / up       press and release; up goes to the object that got the down;
//   click           release over the object that got the down, if no drag began;
//   begin drag, drag, end drag   after the pointer moved beyond the drag threshold while
//                   pressed (the object that got the down gets up at once and no click).
// UiEvent<Args...>: listeners added with AddListener (an id back for RemoveListener), called
// in the order added; listeners added or removed during Invoke take effect for the next one.
#include <functional>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace Platform {

class GameObject;

struct PointerEventData {
    int pointerId = -1;
    Vector2 position;  // screen pixels, origin top-left
    Vector2 delta;     // since the last event
    Vector2 pressPosition;
    GameObject* pointerEnter = nullptr;  // the object under the pointer
    GameObject* pointerPress = nullptr;  // the object that got the down
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;  // a handler may mark the event used
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

template <class... Args>
class UiEvent {
public:
    UiEvent() = default;
    // Listeners belong to the instance: a copied widget starts without them.
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    int AddListener(std::function<void(Args...)> listener) {
        return event_.Add(std::move(listener));
    }
    bool RemoveListener(int id) { return event_.Remove(id); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) { event_.Invoke(args...); }
    std::size_t ListenerCount() const { return event_.Count(); }

private:
    Event<Args...> event_;
};

}  // namespace Platform
