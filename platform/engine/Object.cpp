/*
 * Hands out and retires the slots behind object handles, and routes destruction and moves to the
 * persistent scene. Constructors and destructors claim and free slots in one shared table, which
 * handle lookups and the live count read. Destroy marks an object and queues it with the current
 * Application.
 */
#include "platform/engine/Object.h"

#include <vector>

#include "platform/core/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/LiveObjects.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace Platform {

namespace {

struct Slot {
    Object* object = nullptr;
    // Starts at 1, and Release skips 0 on overflow, because SlotGeneration answers 0 for a slot
    // with no object.
    std::uint32_t generation = 1;
};

// Slot 0 is "none"; freed slots are reused with the next generation.
struct SlotTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free;
    int nextInstanceId = 1;

    std::uint32_t Acquire(Object* obj) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        // A reused slot already carries its new generation from Release: freed at generation 1, it
        // comes back as 2, and a lookup with 1 gives null.
        slots[index].object = obj;
        return index;
    }
    void Release(std::uint32_t index) {
        Slot& s = slots[index];
        s.object = nullptr;
        if (++s.generation == 0) s.generation = 1;
        free.push_back(index);
    }
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

namespace Detail {
Object* ResolveSlot(std::uint32_t slot, std::uint32_t generation) {
    auto& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
std::uint32_t SlotGeneration(std::uint32_t slot) {
    auto& t = Table();
    if (slot >= t.slots.size() || t.slots[slot].object == nullptr) return 0;
    return t.slots[slot].generation;
}
}  // namespace Detail

std::size_t LiveObjectCount() {
    const auto& t = Table();
    // Slot 0 and freed slots do not count: 5 slots with 1 free make 3 live objects.
    return t.slots.size() - 1 - t.free.size();
}

Object::Object() {
    auto& t = Table();
    slot_ = t.Acquire(this);
    instanceId_ = t.nextInstanceId++;
}

// Delegating gives the copy its own slot and id; the destruction flags keep their false defaults.
Object::Object(const Object& other) : Object() {
    name_ = other.name_;
}

Object::~Object() {
    // Runs after the derived destructors, so the slot still resolves while they work.
    Table().Release(slot_);
}

ObjectHandle Object::GetHandle() const {
    return ObjectHandle(slot_, Table().slots[slot_].generation);
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj || !obj->GetHandle().IsAlive()) return;
    if (dynamic_cast<Transform*>(obj)) {
        Console::Error(
            "Destroying the transform component is not allowed; destroy the GameObject instead");
        return;
    }
    if (dynamic_cast<Scene*>(obj)) {
        Console::Error("A scene cannot be destroyed; unload it through the SceneManager");
        return;
    }
    Application* app = Application::Current();
    // Without an application there is no queue to wait in, so the delay is dropped.
    if (!app) {
        DestroyImmediate(obj);
        return;
    }
    obj->destroying_ = true;
    app->QueueDestroy(obj, delaySeconds < 0 ? 0.0 : delaySeconds);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->GetGameObject();
    Application* app = Application::Current();
    if (!go || !app) return;
    GameObject* root = go->GetTransform()->Root()->GetGameObject();
    app->Scenes().MoveGameObjectToScene(root, app->Scenes().PersistentScene());
}

Component* Object::InstantiateComponent(const Component* original, GameObject* copy) {
    const GameObject* source = original->GetGameObject();
    if (!copy || !source) return nullptr;
    const auto& list = source->Components();
    // Pairs components by position, so the copy must hold them in the source's order; a copy with
    // too few gives null.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == original && i < copy->Components().size())
            return copy->Components()[i].get();
    return nullptr;
}

}  // namespace Platform
