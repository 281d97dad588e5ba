/*
 * Turns a content key into a parsed asset, and a parsed asset into live object trees. Load tries
 * the cache, finds the file and hands its JSON to Add, which gives the parser Load itself as the
 * nested-prefab loader; loading_ holds the keys on that recursive path so a cycle is caught. Build
 * makes two passes over one BuildState: Builder::Node creates objects and components and queues
 * their field values, then SetFields applies the queue, so a reference may name an object that
 * comes later in the file. Roots stay inactive until both passes succeed; if either throws, Build
 * destroys them and rethrows.
 */
#include "platform/engine/PrefabLibrary.h"

#include <deque>
#include <unordered_map>

#include "platform/content/ContentRoot.h"
#include "platform/content/Resources.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace Platform {
namespace {

using Json = nlohmann::ordered_json;

// Ids of one file's objects and components while an instance is built; a nested instance
// has its own scope, reachable from the outer one as "<instance id>/<inner id>".
struct Scope {
    std::unordered_map<std::string, GameObject*> objects;
    std::unordered_map<std::string, Component*> components;
};

// One field value waiting for the second pass. The strings, the JSON and the path are pointers
// into the asset, so the asset must outlive the build; scope is the id table of the file in which
// the value was written.
struct PendingField {
    const std::string* origin;
    const std::string* path;
    const std::string* componentType;
    Component* component;
    const FieldInfo* field;
    const Json* value;
    const Scope* scope;
};

struct BuildState {
    // A deque, because references and PendingField::scope pointers to earlier scopes must stay
    // valid while nested instances append new ones; a vector would move them.
    std::deque<Scope> scopes;
    std::vector<PendingField> fields;
    std::vector<std::pair<GameObject*, bool>> roots;  // with their authored active flag
};

[[noreturn]] void Fail(const std::string& origin, const std::string& path,
                       const std::string& what) {
    throw FormatError(origin + ": object '" + path + "': " + what);
}

// Extra keys disqualify the object: {"ref": "hero"} is a reference, {"ref": "hero", "x": 1} is
// plain data. The type of "ref" is not checked here but in Resolve.
bool IsReference(const Json& v) {
    if (!v.is_object() || !v.contains("ref")) return false;
    for (const auto& [k, x] : v.items()) {
        if (k != "ref" && k != "component") return false;
    }
    return true;
}

// Absent parts keep their current value, so an instance that gives only a position keeps the
// rotation and scale of the nested prefab.
void ApplyTransform(GameObject* go, const PrefabTransform& t) {
    Transform* tr = go->GetTransform();
    if (t.position) tr->SetLocalPosition(*t.position);
    if (t.rotation) tr->SetLocalEulerAngles(*t.rotation);
    if (t.scale) tr->SetLocalScale(*t.scale);
}

class Builder {
public:
    Builder(const Registry& registry, BuildState& state) : registry_(registry), state_(state) {}

    // Builds one node and its subtree and returns its object. `top` marks a root of the instance:
    // it passes through nested prefabs down to the plain object that is really created, which adds
    // exactly one entry to state_.roots.
    GameObject* Node(const PrefabNode& node, const PrefabAsset& asset, Transform* parent,
                     Scene* scene, Scope& scope, bool top) {
        GameObject* go = nullptr;
        if (node.nested) {
            Scope& inner = state_.scopes.emplace_back();
            // The nested file is built first, in its own scope, so its field values are queued
            // before those of this node and its overrides.
            go = Node(node.nested->Roots().front(), *node.nested, parent, scene, inner, top);
            if (!node.id.empty()) {
                scope.objects[node.id] = go;
                // Inner ids are copied under the instance id: "blade" inside instance "saw1"
                // becomes "saw1/blade", and a deeper level simply gains another prefix. An
                // instance without an id keeps its contents out of reach of the outer file's
                // references.
                for (const auto& [id, o] : inner.objects) scope.objects[node.id + "/" + id] = o;
                for (const auto& [id, c] : inner.components) {
                    scope.components[node.id + "/" + id] = c;
                }
            }
            Props(go, node.name, node.tag, node.layer, node.active, node.transform, top);
            // Runs after the instance's own properties, so an override of the nested root wins
            // over the same property set on the node.
            for (const auto& o : node.overrides) Override(node, o, asset, go, inner, scope, top);
        } else {
            std::string name = node.name.value_or("GameObject");
            // A parent takes precedence over a scene; children are built with a null scene because
            // they have a parent.
            if (parent != nullptr) {
                go = GameObject::Create(std::move(name), parent);
            } else if (scene != nullptr) {
                go = GameObject::Create(std::move(name), scene);
            } else {
                go = GameObject::Create(std::move(name));
            }
            if (top) {
                // Built inactive so nothing awakes before its fields are set.
                go->SetActive(false);
                // The true is the default for a root with no authored active flag; Props replaces
                // it when there is one.
                state_.roots.emplace_back(go, true);
            }
            Props(go, std::nullopt, node.tag, node.layer, node.active, node.transform, top);
            if (!node.id.empty()) scope.objects[node.id] = go;
        }
        // For a nested instance these are added to the nested root, after its own components, but
        // their ids go into the outer scope.
        for (const auto& c : node.components) {
            Component* comp = go->AddComponent(c.type);
            if (c.enabled) comp->SetEnabled(*c.enabled);
            if (!c.id.empty()) scope.components[c.id] = comp;
            for (const auto& [name, value] : c.fields.items()) {
                // Only queued: the objects that the value refers to may not exist yet.
                state_.fields.push_back(PendingField{&asset.Origin(), &node.path, &c.type, comp,
                                                     c.info->FindField(name), &value, &scope});
            }
        }
        for (const auto& child : node.children) {
            Node(child, asset, go->GetTransform(), nullptr, scope, false);
        }
        return go;
    }

    // Runs in queue order, and a later value for the same field wins: with 360 from the nested
    // prefab and 720 from an override, the field ends at 720. Call it after every root has been
    // built.
    void SetFields() {
        for (const auto& p : state_.fields) SetField(p);
    }

private:
    void Props(GameObject* go, const std::optional<std::string>& name,
               const std::optional<std::string>& tag, std::optional<int> layer,
               std::optional<bool> active, const PrefabTransform& transform, bool top) {
        if (name) go->SetName(*name);
        if (tag) go->SetTag(*tag);
        if (layer) go->SetLayer(*layer);
        if (active) {
            // Activating a root here would wake it before SetFields, so its flag is only recorded.
            // Checking back() is enough because roots are built one at a time and the current one
            // was pushed last.
            if (top && !state_.roots.empty() && state_.roots.back().first == go) {
                state_.roots.back().second = *active;
            } else {
                go->SetActive(*active);
            }
        }
        ApplyTransform(go, transform);
    }

    // Applies one override to an object inside a nested instance that is already built. Ids are
    // looked up in `inner`, the nested file's scope.
    void Override(const PrefabNode& node, const PrefabOverride& o, const PrefabAsset& asset,
                  GameObject* nestedRoot, const Scope& inner, const Scope& outer, bool top) {
        GameObject* target = nestedRoot;
        if (!o.target.empty()) {
            if (auto it = inner.objects.find(o.target); it != inner.objects.end()) {
                target = it->second;
            } else if (auto ct = inner.components.find(o.target); ct != inner.components.end()) {
                // A component id also works as a target and stands for the object that owns the
                // component.
                target = ct->second->GetGameObject();
            } else {
                Fail(asset.Origin(), node.path, "override '" + o.target + "' names nothing");
            }
        }
        Props(target, o.name, o.tag, o.layer, o.active, o.transform, top && target == nestedRoot);
        for (const auto& [which, fields] : o.components) {
            Component* comp = nullptr;
            // Ids are tried before type names, so a component id that equals a type name hides the
            // type lookup.
            if (auto ct = inner.components.find(which); ct != inner.components.end()) {
                comp = ct->second;
            } else {
                comp = FindByType(target, which);
            }
            if (comp == nullptr) {
                Fail(asset.Origin(), node.path,
                     "override '" + o.target + "' has no component '" + which + "'");
            }
            // Fields are looked up from the component that was found, since `which` may be an id
            // and not a type name.
            const ClassInfo* info = registry_.Ref(comp).info;
            for (const auto& [name, value] : fields.items()) {
                // The override is written in the outer file, so references in its values resolve
                // against `outer`, not against the nested ids.
                state_.fields.push_back(PendingField{&asset.Origin(), &node.path, &which, comp,
                                                     info->FindField(name), &value, &outer});
            }
        }
    }

    // Returns the first component, in the object's order, whose class is or derives from the named
    // one, so a base class name also matches. An unknown name and no match both give nullptr.
    Component* FindByType(GameObject* go, std::string_view typeName) const {
        const ClassInfo* wanted = registry_.FindByName(typeName);
        if (wanted == nullptr) return nullptr;
        for (const auto& c : go->Components()) {
            const ClassInfo* info = registry_.Find(std::type_index(typeid(*c)));
            if (info != nullptr && info->IsAssignableTo(*wanted)) return c.get();
        }
        return nullptr;
    }

    // The object or component a {"ref": ...} names, before conversion to the field's type.
    Object* Resolve(const PendingField& p, const Json& ref) const {
        const auto fail = [&](const std::string& what) {
            Fail(
                *p.origin, *p.path,
                "field '" + p.field->Name() + "' of component '" + *p.componentType + "': " + what);
        };
        // JSON null is a valid reference to nothing, so it must leave before the shape check below
        // rejects it.
        if (ref.is_null()) return nullptr;
        if (!IsReference(ref) || !ref["ref"].is_string()) {
            fail("expected a reference {\"ref\": \"<id>\"}");
        }
        const std::string id = ref["ref"].get<std::string>();
        Object* target = nullptr;
        GameObject* owner = nullptr;
        // Objects are searched before components, so an object wins if both have the id.
        if (auto it = p.scope->objects.find(id); it != p.scope->objects.end()) {
            target = owner = it->second;
        } else if (auto ct = p.scope->components.find(id); ct != p.scope->components.end()) {
            target = ct->second;
            owner = ct->second->GetGameObject();
        } else {
            fail("no object or component with id '" + id + "' in the prefab");
        }
        if (ref.contains("component")) {
            if (!ref["component"].is_string()) fail("'component' must be a type name");
            const std::string type = ref["component"].get<std::string>();
            // {"ref": "hero", "component": "Body"} finds "hero", then its first Body. If the id
            // names a component, the search covers the object that owns it.
            target = FindByType(owner, type);
            if (target == nullptr) fail("object '" + id + "' has no component '" + type + "'");
        }
        return target;
    }

    // Applies one queued value. Types registered in PrefabReferences take references; other types
    // are read from the JSON by the field itself.
    void SetField(const PendingField& p) {
        const auto fail = [&](const std::string& what) {
            Fail(
                *p.origin, *p.path,
                "field '" + p.field->Name() + "' of component '" + *p.componentType + "': " + what);
        };
        ObjectRef object = registry_.Ref(p.component);
        const PrefabReferences::Kind* kind = PrefabReferences::Find(p.field->Type());
        const Json& value = *p.value;
        if (kind == nullptr) {
            if (IsReference(value)) {
                fail("a field of type " + p.field->TypeName() + " cannot take a reference");
            }
            try {
                p.field->FromJson(object, value);
            } catch (const Error& e) {
                fail(e.what());
            }
            return;
        }
        try {
            auto convert = [&](const Json& ref) {
                Object* target = Resolve(p, ref);
                // Adapts the target to the field: for a Transform* field, {"ref": "hero"} resolves
                // to the object and convert swaps in its Transform. A null target gives an
                // optional holding nullptr, which passes; only a wrong type gives an empty
                // optional.
                auto converted = kind->convert(target);
                if (!converted) {
                    fail("'" + ref["ref"].get<std::string>() + "' is not a " + kind->targetName);
                }
                return *converted;
            };
            if (kind->IsList()) {
                std::vector<Object*> items;
                // Null makes an empty list, while a null inside the array becomes a null element.
                if (!value.is_null()) {
                    if (!value.is_array()) fail("expected a list of references");
                    for (const auto& ref : value) items.push_back(convert(ref));
                }
                p.field->Set(object, kind->list(items));
            } else {
                p.field->Set(object, kind->single(convert(value)));
            }
        } catch (const FormatError&) {
            // Messages from fail already name the file, object and field; passing them to fail
            // again would repeat that prefix.
            throw;
        } catch (const Error& e) {
            fail(e.what());
        }
    }

    const Registry& registry_;
    BuildState& state_;
};

}  // namespace

// Keeps a reference to the registry, which must outlive the library. Registering the engine types
// again for another library just rewrites the same table entries.
PrefabLibrary::PrefabLibrary(const Registry& registry) : registry_(registry) {
    RegisterEngineReferenceTypes();
}

PrefabLibrary::PrefabLibrary() : PrefabLibrary(Registry::Instance()) {}

PrefabLibrary& PrefabLibrary::Default() {
    static PrefabLibrary library;
    return library;
}

void PrefabLibrary::RegisterEngineReferenceTypes() {
    PrefabReferences::Register<GameObject>("GameObject");
    PrefabReferences::Register<Transform>("Transform");
    PrefabReferences::Register<Component>("Component");
}

std::shared_ptr<const PrefabAsset> PrefabLibrary::Load(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A prefab enters the cache only once parsed, so a cycle comes back here while its key is
    // still in loading_. If A nests B and B nests A, the list is [A, B] and the message ends in "A
    // -> B -> A".
    for (const auto& k : loading_) {
        if (k == key) {
            std::string chain;
            for (const auto& l : loading_) chain += l + " -> ";
            throw FormatError("Prefab '" + std::string(key) + "' nests itself: " + chain +
                              std::string(key));
        }
    }
    std::filesystem::path file;
    std::optional<ContentLocation> location;
    if (catalog_) location = catalog_->Find(key);  // validates the key
    // A key that the catalog does not know falls back to the content root.
    if (location) {
        file = catalog_->FileOf(*location);
    } else {
        std::string name(key);
        if (!name.ends_with(".json")) name += ".json";
        file = ContentRoot::Resolve(name);
    }
    std::error_code ec;
    // With the error code, a failed file query returns false and is reported as a missing prefab
    // instead of throwing a filesystem error.
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw KeyNotFoundError("No prefab '" + std::string(key) + "' (" + file.string() + ")");
    }
    auto doc = ParseJsonText(ReadTextFile(file), file.string());
    return Add(std::string(key), doc, file.string());
}

std::shared_ptr<const PrefabAsset> PrefabLibrary::LoadResource(std::string_view path) {
    // Checked before the prefix is added, since an absolute path would no longer look absolute
    // behind "Resources/".
    ContentRoot::ValidateKey(path);
    return Load("Resources/" + std::string(path));
}

// Replaces an existing entry for the key, but only after a successful parse; holders of the old
// asset keep it alive through their shared_ptr.
std::shared_ptr<const PrefabAsset> PrefabLibrary::Add(std::string key,
                                                      const nlohmann::ordered_json& doc,
                                                      std::string origin) {
    loading_.push_back(key);
    std::shared_ptr<const PrefabAsset> asset;
    try {
        asset = PrefabAsset::Parse(key, std::move(origin), doc, registry_,
                                   [this](const std::string& nested) { return Load(nested); });
    } catch (...) {
        // The key must leave loading_ on failure too, or the next Load of it would be reported as
        // a cycle.
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    cache_[key] = asset;
    return asset;
}

std::vector<GameObject*> PrefabLibrary::Build(const PrefabAsset& prefab, Transform* parent,
                                              Scene* scene) {
    BuildState state;
    Builder builder(registry_, state);
    try {
        Scope& scope = state.scopes.emplace_back();
        for (const auto& root : prefab.Roots())
            builder.Node(root, prefab, parent, scene, scope, true);
        builder.SetFields();
    } catch (...) {
        // Destroying the roots takes their children with them, so only roots are tracked.
        for (auto& [go, active] : state.roots) Object::DestroyImmediate(go);
        throw;
    }
    std::vector<GameObject*> roots;
    for (auto& [go, active] : state.roots) {
        // Runs only after every root is complete, so code woken in one root finds the others with
        // their fields set.
        go->SetActive(active);
        roots.push_back(go);
    }
    return roots;
}

GameObject* PrefabLibrary::Instantiate(const PrefabAsset& prefab, Transform* parent) {
    if (prefab.Roots().size() != 1) {
        throw InvalidOperationError("Prefab '" + prefab.Key() + "' has " +
                                    std::to_string(prefab.Roots().size()) +
                                    " roots; instantiate it into a scene instead");
    }
    // One root in the asset gives one entry in Build's result, so front() is valid.
    return Build(prefab, parent, nullptr).front();
}

GameObject* PrefabLibrary::Instantiate(std::string_view key, Transform* parent) {
    // The temporary shared_ptr from Load lasts until the call returns, which keeps the asset alive
    // for the pointers in the build queue.
    return Instantiate(*Load(key), parent);
}

std::vector<GameObject*> PrefabLibrary::InstantiateInto(const PrefabAsset& prefab, Scene& scene) {
    return Build(prefab, nullptr, &scene);
}

void PrefabLibrary::InstallSceneBuilder(SceneManager& scenes) {
    // The callback captures this, so the library must outlive its use by the scene manager. Scene
    // "Level1" loads the key "Scenes/Level1".
    scenes.SetSceneBuilder([this](Scene& scene, std::string_view name) {
        InstantiateInto(*Load("Scenes/" + std::string(name)), scene);
    });
}

}  // namespace Platform
