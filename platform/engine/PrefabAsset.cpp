/*
 * Turns a JSON document into a PrefabAsset tree and checks it against the class registry on the
 * way, so bad keys, types, ids and field names surface at load time. Parse sets up one Parser per
 * document and calls Node for each root; Node reads an object, loads the prefab it may refer to,
 * checks overrides against that prefab, then recurses into the children. The Parser carries the
 * ids seen and the object count across all roots. The first problem throws a FormatError that
 * names the origin and the object's path.
 */
#include "platform/engine/PrefabAsset.h"

#include <set>

#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/engine/Component.h"

namespace Platform {
namespace {

using Json = nlohmann::ordered_json;

struct Parser {
    // Refers to the asset's own string, so Parse must store the origin before it builds the
    // Parser, and the asset must outlive it.
    const std::string& origin;
    const Registry& registry;
    const PrefabAsset::NestedLoader& nested;
    // Objects and components share this one set, across all roots. Ids inside a nested prefab are
    // not entered, so they may repeat ids used here.
    std::set<std::string> ids;
    size_t objects = 0;

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw FormatError(origin + ": object '" + path + "': " + what);
    }

    // Rejects any key outside the list, so a misspelt "postion" fails instead of being ignored.
    // The caller must already have checked that j is an object.
    void CheckKeys(const Json& j, const std::string& path, std::initializer_list<const char*> keys,
                   const char* what) const {
        for (const auto& [k, v] : j.items()) {
            bool known = false;
            for (const char* allowed : keys) known = known || k == allowed;
            if (!known) Fail(path, std::string("unknown ") + what + " key '" + k + "'");
        }
    }

    // An absent key gives nullopt, which keeps "not given" apart from an empty string. A JSON null
    // counts as present and fails the type test.
    std::optional<std::string> Text(const Json& j, const char* key, const std::string& path) const {
        if (!j.contains(key)) return std::nullopt;
        if (!j[key].is_string()) Fail(path, std::string("'") + key + "' must be a string");
        return j[key].get<std::string>();
    }
    std::optional<bool> Bool(const Json& j, const char* key, const std::string& path) const {
        if (!j.contains(key)) return std::nullopt;
        if (!j[key].is_boolean()) Fail(path, std::string("'") + key + "' must be true or false");
        return j[key].get<bool>();
    }
    std::optional<int> Layer(const Json& j, const std::string& path) const {
        if (!j.contains("layer")) return std::nullopt;
        const auto& v = j["layer"];
        // The range is tested on 64 bits before narrowing to int, so 4294967296 is refused rather
        // than wrapped to 0. A value written as 3.0 is a float and is refused too.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31) {
            Fail(path, "'layer' must be an integer from 0 to 31");
        }
        return v.get<int>();
    }

    // Accepts a list of two or three numbers or an object with named axes. Axes left out are 0:
    // [1, 2] reads as (1, 2, 0) and {"y": 2} as (0, 2, 0).
    Vector3 Vector(const Json& v, const std::string& path, const char* name) const {
        auto num = [&](const Json& n) {
            if (!n.is_number()) Fail(path, std::string("transform '") + name + "' needs numbers");
            return n.get<float>();
        };
        if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
            return Vector3(num(v[0]), num(v[1]), v.size() == 3 ? num(v[2]) : 0.0f);
        }
        if (v.is_object()) {
            Vector3 out;
            for (const auto& [k, n] : v.items()) {
                if (k == "x")
                    out.x = num(n);
                else if (k == "y")
                    out.y = num(n);
                else if (k == "z")
                    out.z = num(n);
                else
                    Fail(path,
                         std::string("transform '") + name + "' has unknown axis '" + k + "'");
            }
            return out;
        }
        // Fail is marked noreturn, which is why no return value is needed after it.
        Fail(path, std::string("transform '") + name + "' must be [x, y] or [x, y, z]");
    }

    // Parts not given keep the defaults of PrefabTransform; a missing "transform" leaves all three
    // that way.
    PrefabTransform Transform(const Json& j, const std::string& path) const {
        PrefabTransform t;
        if (!j.contains("transform")) return t;
        const auto& tj = j["transform"];
        if (!tj.is_object()) Fail(path, "'transform' must be an object");
        CheckKeys(tj, path, {"position", "rotation", "scale"}, "transform");
        if (tj.contains("position")) t.position = Vector(tj["position"], path, "position");
        if (tj.contains("rotation")) t.rotation = Vector(tj["rotation"], path, "rotation");
        if (tj.contains("scale")) t.scale = Vector(tj["scale"], path, "scale");
        return t;
    }

    // Looks the name up first, then requires the class to derive from Component. That second test
    // is skipped when Component itself is not registered. Node stores the address of the result,
    // so the class info must stay valid as long as the asset is used.
    const ClassInfo& ComponentClass(const std::string& type, const std::string& path) const {
        const ClassInfo* info = registry.FindByName(type);
        if (info == nullptr) Fail(path, "unknown component type '" + type + "'");
        const ClassInfo* base = registry.Find<Component>();
        if (base != nullptr && !info->IsAssignableTo(*base)) {
            Fail(path, "'" + type + "' is not a component");
        }
        return *info;
    }

    // Checks field names alone; whether a value fits its field's type is not tested here.
    void CheckFields(const ClassInfo& info, const Json& fields, const std::string& path,
                     const std::string& type) const {
        if (!fields.is_object()) Fail(path, "fields of component '" + type + "' must be an object");
        for (const auto& [name, value] : fields.items()) {
            if (info.FindField(name) == nullptr) {
                Fail(path, "component '" + type + "' has no field '" + name + "'");
            }
        }
    }

    // Empty means no id and is not recorded, so many objects can go without one. '/' is reserved
    // because FindInNested splits ids on it.
    void Id(const std::string& id, const std::string& path) {
        if (id.empty()) return;
        if (id.find('/') != std::string::npos) Fail(path, "id '" + id + "' must not contain '/'");
        if (!ids.insert(id).second) Fail(path, "duplicate id '" + id + "'");
    }

    // Reads one object and its subtree depth first. Until the label is known, errors are reported
    // under the parent's path.
    PrefabNode Node(const Json& j, const std::string& parentPath) {
        if (!j.is_object()) Fail(parentPath, "an object node must be a JSON object");
        const bool isInstance = j.contains("prefab");
        PrefabNode node;
        node.name = Text(j, "name", parentPath);
        // The label comes from the name, then the prefab key, then a fixed word: under "Tree", an
        // unnamed instance of "leaf" gets the path "Tree/leaf". A prefab value that is not a
        // string is passed over here and rejected by Text further down.
        std::string label = node.name                               ? *node.name
                            : isInstance && j["prefab"].is_string() ? j["prefab"].get<std::string>()
                                                                    : std::string("GameObject");
        node.path = parentPath.empty() ? label : parentPath + "/" + label;
        // Refers into node, so node must stay in place while path is used.
        const std::string& path = node.path;
        CheckKeys(j, path,
                  {"id", "name", "tag", "layer", "active", "transform", "components", "children",
                   "prefab", "overrides"},
                  "object");
        node.id = Text(j, "id", path).value_or("");
        Id(node.id, path);
        node.tag = Text(j, "tag", path);
        node.layer = Layer(j, path);
        node.active = Bool(j, "active", path);
        node.transform = Transform(j, path);

        if (isInstance) {
            node.prefab = Text(j, "prefab", path).value_or("");
            if (node.prefab.empty()) Fail(path, "'prefab' must name a prefab");
            try {
                // The loader must return an asset or throw, since the result is used at once. Its
                // errors are thrown again with this object's path in front, so a failure several
                // prefabs deep names each level it passed through.
                node.nested = nested(node.prefab);
            } catch (const Error& e) {
                Fail(path, "nested prefab '" + node.prefab + "': " + e.what());
            }
            // The instance stands for a single object, and the override checks below take the
            // front root without looking for others.
            if (node.nested->Roots().size() != 1) {
                Fail(path, "nested prefab '" + node.prefab + "' must have exactly one root");
            }
            // The instance node is the nested root itself, so it adds nothing of its own: two
            // plain objects and an instance of a three-object prefab count as 5.
            objects += node.nested->ObjectCount();
            // Must follow the loading above, as override targets are looked up in node.nested.
            if (j.contains("overrides")) Overrides(node, j["overrides"], path);
        } else {
            ++objects;
            if (j.contains("overrides")) Fail(path, "'overrides' needs a 'prefab'");
        }

        // Components and children are read for plain objects and instances alike, so an instance
        // can add to what its prefab holds.
        if (j.contains("components")) {
            const auto& list = j["components"];
            if (!list.is_array()) Fail(path, "'components' must be a list");
            for (const auto& cj : list) {
                if (!cj.is_object()) Fail(path, "a component must be a JSON object");
                CheckKeys(cj, path, {"type", "id", "enabled", "fields"}, "component");
                PrefabComponent c;
                c.type = Text(cj, "type", path).value_or("");
                if (c.type.empty()) Fail(path, "a component needs a 'type'");
                c.info = &ComponentClass(c.type, path);
                c.id = Text(cj, "id", path).value_or("");
                Id(c.id, path);
                c.enabled = Bool(cj, "enabled", path);
                if (cj.contains("fields")) {
                    // The check comes before the copy and needs c.info, so the type has to be
                    // resolved first.
                    CheckFields(*c.info, cj["fields"], path, c.type);
                    c.fields = cj["fields"];
                }
                node.components.push_back(std::move(c));
            }
        }
        if (j.contains("children")) {
            const auto& list = j["children"];
            if (!list.is_array()) Fail(path, "'children' must be a list");
            for (const auto& child : list) node.children.push_back(Node(child, path));
        }
        return node;
    }

    // Each key names an object inside the nested prefab and each body holds the values to replace.
    // Both are checked here, while the text's path is still at hand for the message; the values
    // are stored and not applied.
    void Overrides(PrefabNode& node, const Json& oj, const std::string& path) {
        if (!oj.is_object()) Fail(path, "'overrides' must be an object keyed by id");
        for (const auto& [target, body] : oj.items()) {
            const std::string where = path + " (override '" + target + "')";
            if (!body.is_object()) Fail(where, "an override must be a JSON object");
            CheckKeys(body, where, {"name", "tag", "layer", "active", "transform", "components"},
                      "override");
            const PrefabNode* inner = FindInNested(node.nested->Roots().front(), target);
            if (inner == nullptr) {
                Fail(where,
                     "nested prefab '" + node.prefab + "' has no object with id '" + target + "'");
            }
            PrefabOverride o;
            o.target = target;
            o.name = Text(body, "name", where);
            o.tag = Text(body, "tag", where);
            o.layer = Layer(body, where);
            o.active = Bool(body, "active", where);
            o.transform = Transform(body, where);
            if (body.contains("components")) {
                const auto& comps = body["components"];
                if (!comps.is_object()) Fail(where, "override 'components' must be an object");
                for (const auto& [which, fields] : comps.items()) {
                    // The key may be a component's id or its type name, and the class found
                    // decides which fields are allowed.
                    const ClassInfo* info = OverriddenClass(*inner, which);
                    if (info == nullptr) {
                        Fail(where, "object has no component '" + which + "' to override");
                    }
                    CheckFields(*info, fields, where, which);
                    o.components.emplace_back(which, fields);
                }
            }
            node.overrides.push_back(std::move(o));
        }
    }

    // "" and the nested root's own id name the nested root.
    static const PrefabNode* FindInNested(const PrefabNode& root, const std::string& id) {
        if (id.empty() || root.id == id) return &root;
        // A component's id also finds the object that holds it.
        for (const auto& c : root.components) {
            if (c.id == id) return &root;
        }
        for (const auto& child : root.children) {
            if (const PrefabNode* found = FindInNested(child, id)) return found;
        }
        if (root.nested && !root.nested->Roots().empty()) {
            // Deeper instances are addressed as "<instance id>/<inner id>".
            auto slash = id.find('/');
            // For "arm/hand" at the instance "arm", the part before the slash matches and the
            // search goes on in its prefab for "hand". Further slashes are split off one level at
            // a time.
            if (slash != std::string::npos && id.substr(0, slash) == root.id) {
                return FindInNested(root.nested->Roots().front(), id.substr(slash + 1));
            }
        }
        return nullptr;
    }

    // An instance and the root of its prefab are one object, so the search goes from the
    // instance's own components down through each nested root. The first match wins, so with two
    // components of one type the type name means the earlier one.
    const ClassInfo* OverriddenClass(const PrefabNode& inner, const std::string& which) const {
        const PrefabNode* n = &inner;
        while (true) {
            for (const auto& c : n->components) {
                if (c.id == which || c.type == which) return c.info;
            }
            if (!n->nested) break;
            // front() is valid because Node refuses a nested prefab without exactly one root.
            n = &n->nested->Roots().front();
        }
        // A component type the object gets some other way (e.g. Transform).
        const ClassInfo* info = registry.FindByName(which);
        if (info != nullptr && which == "Transform") return info;
        return nullptr;
    }
};

}  // namespace

// Takes two document forms: a single object node, or {"objects": [...]} with several roots. An
// empty list gives an asset with no roots, which Node then refuses as a nested prefab.
std::shared_ptr<const PrefabAsset> PrefabAsset::Parse(std::string key, std::string origin,
                                                      const nlohmann::ordered_json& doc,
                                                      const Registry& registry,
                                                      const NestedLoader& nested) {
    auto asset = std::make_shared<PrefabAsset>();
    asset->key_ = std::move(key);
    asset->origin_ = std::move(origin);
    Parser parser{asset->origin_, registry, nested, {}, 0};
    if (doc.is_object() && doc.contains("objects")) {
        // Other keys beside "objects" are refused, since nothing would read them.
        if (doc.size() != 1 || !doc["objects"].is_array()) {
            throw FormatError(asset->origin_ + ": 'objects' must be the only key and a list");
        }
        // The empty parent path makes each root's path start with its own label.
        for (const auto& node : doc["objects"]) asset->roots_.push_back(parser.Node(node, ""));
    } else {
        asset->roots_.push_back(parser.Node(doc, ""));
    }
    // Taken after all roots are read, as the parser adds to the count while it walks them.
    asset->objectCount_ = parser.objects;
    return asset;
}

}  // namespace Platform
