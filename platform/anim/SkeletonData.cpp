/*
 * Parses skeleton JSON into constant data that many skeletons can share, and caches the result by
 * content key. FromJson reads bones, slots, skins and animations in that order, because each
 * section refers by name to entries of an earlier one and those names are resolved to indices on
 * the spot. Whatever breaks the format goes through Fail, which throws with the origin and the
 * place in the document, so a caller gets either complete data or an exception. Load adds the file
 * lookup and the cache around FromJson, and the Find methods serve both the parser and later
 * users.
 */
#include "platform/anim/SkeletonData.h"

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/content/ContentRoot.h"
#include "platform/content/Resources.h"
#include "platform/core/Errors.h"

namespace Platform {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fail(std::string_view origin, const std::string& what) {
    throw FormatError(std::string(origin) + ": " + what);
}

// A missing key and an explicit null both give the fallback; a value of another type is an error
// and is not converted, so "5" in quotes is refused.
float Num(const Json& obj, const char* key, float fallback, std::string_view origin,
          const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) Fail(origin, where + ": '" + key + "' is not a number");
    return it->get<float>();
}

// A missing key gives an empty string, which callers test when the text is required. Unlike in
// Num, an explicit null is refused here, because it is not a string.
std::string Text(const Json& obj, const char* key, std::string_view origin,
                 const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (!it->is_string()) Fail(origin, where + ": '" + key + "' is not a text");
    return it->get<std::string>();
}

Vector2 Point(const Json& p, std::string_view origin, const std::string& where) {
    if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        return {p[0].get<float>(), p[1].get<float>()};
    // Fail never returns, so this path needs no return value.
    Fail(origin, where + ": a point must be [x, y]");
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char matters: std::tolower has undefined behaviour for a negative char,
    // which a non-ASCII byte in the file can produce.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads the whole set of fields whatever the type is, so a malformed field is an error even on a
// shape that does not use it. Only the point count and the sprite name are checked against the
// type.
AttachmentShape ParseShape(const Json& j, std::string_view origin, const std::string& where) {
    if (!j.is_object()) Fail(origin, where + ": a shape must be an object");
    AttachmentShape s;
    std::string type = Text(j, "type", origin, where);
    if (type == "circle")
        s.type = ShapeType::Circle;
    else if (type == "box")
        s.type = ShapeType::Box;
    else if (type == "line")
        s.type = ShapeType::Line;
    else if (type == "polyline")
        s.type = ShapeType::Polyline;
    else if (type == "polygon")
        s.type = ShapeType::Polygon;
    else if (type == "sprite")
        s.type = ShapeType::Sprite;
    else
        Fail(origin, where + ": unknown shape type '" + type + "'");
    if (auto it = j.find("color"); it != j.end()) {
        auto c = ParseAnimColor(*it);
        if (!c) Fail(origin, where + ": bad colour " + it->dump());
        s.color = *c;
    }
    s.offset = {Num(j, "x", 0, origin, where), Num(j, "y", 0, origin, where)};
    s.size = {Num(j, "width", 1, origin, where), Num(j, "height", 1, origin, where)};
    s.radius = Num(j, "radius", 0.5f, origin, where);
    s.rotation = Num(j, "rotation", 0, origin, where);
    s.width = Num(j, "lineWidth", 0.05f, origin, where);
    if (auto it = j.find("filled"); it != j.end()) {
        if (!it->is_boolean()) Fail(origin, where + ": 'filled' is not a bool");
        s.filled = it->get<bool>();
    }
    // The points are kept in document order, which is the order in which lines are later joined
    // and polygons filled.
    if (auto it = j.find("points"); it != j.end()) {
        if (!it->is_array()) Fail(origin, where + ": 'points' must be a list");
        for (const Json& p : *it) s.points.push_back(Point(p, origin, where));
    }
    s.sprite = Text(j, "sprite", origin, where);
    // The smallest number of points that makes a drawable shape; types that use no points need 0,
    // so the check below cannot fail for them.
    size_t need = s.type == ShapeType::Line       ? 2
                  : s.type == ShapeType::Polygon  ? 3
                  : s.type == ShapeType::Polyline ? 2
                                                  : 0;
    if (s.points.size() < need)
        Fail(origin, where + ": a " + type + " needs at least " + std::to_string(need) + " points");
    if (s.type == ShapeType::Sprite && s.sprite.empty())
        Fail(origin, where + ": a sprite shape needs 'sprite'");
    return s;
}

// Accepts two forms: an object with a 'shapes' list, or a single shape written directly as the
// attachment. An empty list is valid and gives an attachment that exists but draws nothing, which
// still keeps a slot from falling back to the default skin.
AttachmentPtr ParseAttachment(const Json& j, const std::string& name, std::string_view origin,
                              const std::string& where) {
    auto a = std::make_shared<Attachment>();
    a->name = name;
    if (j.is_object() && j.contains("shapes")) {
        const Json& shapes = j["shapes"];
        if (!shapes.is_array()) Fail(origin, where + ": 'shapes' must be a list");
        for (const Json& s : shapes) a->shapes.push_back(ParseShape(s, origin, where));
    } else {
        a->shapes.push_back(ParseShape(j, origin, where));
    }
    return a;
}

// A function-local static is built on first use, so a Load during static initialisation elsewhere
// still finds a constructed map. The transparent std::less<> lets Load search with a string_view
// without making a string.
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    return cache;
}

}  // namespace

// Accepts [r, g, b], [r, g, b, a] and '#' followed by 3, 6 or 8 hex digits. Answers nullopt for
// everything else, so that the caller can report the error with its own location. Array components
// are taken as written, without clamping.
std::optional<Color> ParseAnimColor(const nlohmann::ordered_json& value) {
    if (value.is_array()) {
        if (value.size() < 3 || value.size() > 4) return std::nullopt;
        // Alpha starts at 1 and is only overwritten by a fourth element, so a three-number colour
        // is opaque.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return std::nullopt;
            c[i] = value[i].get<float>();
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    if (!value.is_string()) return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    if (s.empty() || s[0] != '#') return std::nullopt;
    std::string hex = s.substr(1);
    // The short form doubles each digit: "f80" becomes "ff8800", which the loop below turns into
    // 255, 136 and 0. Four digits are not expanded and fail the length check that follows.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Six digits run this three times and leave the alpha byte at 255; eight digits run it four
    // times and replace it.
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const nlohmann::ordered_json& doc,
                                                           std::string_view origin) {
    if (!doc.is_object()) Fail(origin, "a skeleton must be a JSON object");
    auto data = std::make_shared<SkeletonData>();
    data->name_ = Text(doc, "name", origin, "skeleton");

    auto bones = doc.find("bones");
    if (bones == doc.end() || !bones->is_array() || bones->empty())
        Fail(origin, "a skeleton needs a non-empty 'bones' list");
    for (const Json& jb : *bones) {
        BoneData b;
        // The index is the position the bone is about to take in bones_. Parents, slots and
        // timelines store it, so a bone must be appended exactly once and never reordered.
        b.index = static_cast<int>(data->bones_.size());
        if (!jb.is_object()) Fail(origin, "bone #" + std::to_string(b.index) + " is no object");
        b.name = Text(jb, "name", origin, "bone #" + std::to_string(b.index));
        std::string where = "bone '" + b.name + "'";
        if (b.name.empty()) Fail(origin, where + ": a bone needs a name");
        if (data->FindBone(b.name)) Fail(origin, where + ": duplicate bone name");
        std::string parent = Text(jb, "parent", origin, where);
        if (b.index == 0 && !parent.empty()) Fail(origin, where + ": the root bone has no parent");
        if (b.index > 0) {
            if (parent.empty()) Fail(origin, where + ": only the first bone may lack a parent");
            // The current bone has not been appended yet, so only earlier bones can be found. That
            // rules out a bone being its own parent as well as cycles, and it guarantees the
            // parent-first order that Skeleton relies on when it builds and updates bones in one
            // forward pass.
            b.parent = data->FindBoneIndex(parent);
            if (b.parent < 0)
                Fail(origin, where + ": parent '" + parent + "' is not an earlier bone");
        }
        b.x = Num(jb, "x", 0, origin, where);
        b.y = Num(jb, "y", 0, origin, where);
        b.rotation = Num(jb, "rotation", 0, origin, where);
        b.scaleX = Num(jb, "scaleX", 1, origin, where);
        b.scaleY = Num(jb, "scaleY", 1, origin, where);
        b.length = Num(jb, "length", 0, origin, where);
        b.thickness = Num(jb, "thickness", 0, origin, where);
        if (auto it = jb.find("limits"); it != jb.end()) {
            Vector2 l = Point(*it, origin, where + " limits");
            // Equal values pass and describe a single permitted value; without a 'limits' entry
            // the field keeps its initial state.
            if (l.x > l.y) Fail(origin, where + ": limits must be [min, max]");
            b.limits = std::pair{l.x, l.y};
        }
        data->bones_.push_back(std::move(b));
    }

    if (auto slots = doc.find("slots"); slots != doc.end()) {
        if (!slots->is_array()) Fail(origin, "'slots' must be a list");
        for (const Json& js : *slots) {
            SlotData s;
            s.index = static_cast<int>(data->slots_.size());
            s.name = Text(js, "name", origin, "slot #" + std::to_string(s.index));
            std::string where = "slot '" + s.name + "'";
            if (s.name.empty()) Fail(origin, where + ": a slot needs a name");
            if (data->FindSlot(s.name)) Fail(origin, where + ": duplicate slot name");
            std::string bone = Text(js, "bone", origin, where);
            s.bone = data->FindBoneIndex(bone);
            // Also catches a slot without a 'bone' entry: Text then gives an empty name, which
            // matches nothing because empty bone names were refused above.
            if (s.bone < 0) Fail(origin, where + ": unknown bone '" + bone + "'");
            if (auto it = js.find("color"); it != js.end()) {
                auto c = ParseAnimColor(*it);
                if (!c) Fail(origin, where + ": bad colour " + it->dump());
                s.color = *c;
            }
            // Slots are drawn in this order, so the position in the document decides which one
            // covers another.
            data->slots_.push_back(std::move(s));
        }
    }

    if (auto skins = doc.find("skins"); skins != doc.end()) {
        if (!skins->is_object()) Fail(origin, "'skins' must be an object of skins by name");
        for (const auto& [skinName, js] : skins->items()) {
            std::string where = "skin '" + skinName + "'";
            if (!js.is_object()) Fail(origin, where + ": a skin maps slot names to attachments");
            auto skin = std::make_shared<Skin>(skinName);
            for (const auto& [slotName, ja] : js.items()) {
                int slot = data->FindSlotIndex(slotName);
                // Attachments are stored by slot index, so an unknown name has to stop the parse
                // here; later there would be no name left to report.
                if (slot < 0) Fail(origin, where + ": unknown slot '" + slotName + "'");
                skin->SetAttachment(slot, ParseAttachment(ja, skinName + "/" + slotName, origin,
                                                          where + " slot '" + slotName + "'"));
            }
            data->skins_.push_back(skin);
            // The default skin stays in the list too and is shared with it, so it can be found by
            // name as well as serving as the fallback.
            if (skinName == "default") data->defaultSkin_ = skin;
        }
    }

    if (auto anims = doc.find("animations"); anims != doc.end()) {
        if (!anims->is_object()) Fail(origin, "'animations' must be an object of animations");
        for (const auto& [animName, ja] : anims->items()) {
            std::string where = "animation '" + animName + "'";
            if (!ja.is_object()) Fail(origin, where + " must be an object");
            std::vector<BoneTimeline> timelines;
            // Collects the latest key time over all bones and timeline kinds of this animation,
            // for the default duration below.
            float end = 0;
            if (auto jbones = ja.find("bones"); jbones != ja.end()) {
                if (!jbones->is_object()) Fail(origin, where + ": 'bones' must be an object");
                for (const auto& [boneName, jt] : jbones->items()) {
                    int bone = data->FindBoneIndex(boneName);
                    if (bone < 0) Fail(origin, where + ": unknown bone '" + boneName + "'");
                    for (const auto& [kindName, jkeys] : jt.items()) {
                        BoneTimeline tl;
                        tl.bone = bone;
                        std::string w = where + " bone '" + boneName + "' " + kindName;
                        if (kindName == "rotate")
                            tl.kind = TimelineKind::Rotate;
                        else if (kindName == "translate")
                            tl.kind = TimelineKind::Translate;
                        else if (kindName == "scale")
                            tl.kind = TimelineKind::Scale;
                        else
                            Fail(origin, w + ": unknown timeline");
                        if (!jkeys.is_array()) Fail(origin, w + ": keys must be a list");
                        // A component left out of a key must have no effect: that is 1 for a scale
                        // and 0 for a translation. A scale key with only x = 2 therefore gets y =
                        // 1 and does not flatten the bone.
                        float dflt = tl.kind == TimelineKind::Scale ? 1.0f : 0.0f;
                        for (const Json& k : jkeys) {
                            if (!k.is_object()) Fail(origin, w + ": a key must be an object");
                            TimelineKey key;
                            key.time = Num(k, "time", 0, origin, w);
                            if (key.time < 0) Fail(origin, w + ": negative key time");
                            if (tl.kind == TimelineKind::Rotate) {
                                key.x = Num(k, "angle", 0, origin, w);
                            } else {
                                key.x = Num(k, "x", dflt, origin, w);
                                key.y = Num(k, "y", dflt, origin, w);
                            }
                            end = std::max(end, key.time);
                            tl.keys.push_back(key);
                        }
                        timelines.push_back(std::move(tl));
                    }
                }
            }
            // Without an explicit duration the animation ends at its last key: keys at 0, 0.4 and
            // 1.2 give 1.2, and an animation without keys gives 0. A written duration is taken as
            // it stands and may be longer, which leaves time after the last key.
            float duration = Num(ja, "duration", end, origin, where);
            data->animations_.push_back(
                std::make_shared<Animation>(animName, std::move(timelines), duration));
        }
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view key) {
    auto& cache = Cache();
    // Entries are stored under the key exactly as the caller wrote it, so the same file asked for
    // with and without ".json" is parsed twice and gives two separate data objects.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string file(key);
    if (!file.ends_with(".json")) file += ".json";
    std::filesystem::path path = ContentRoot::Resolve(file);
    if (!std::filesystem::exists(path))
        throw KeyNotFoundError("Skeleton not found: " + std::string(key));
    // Parsing can throw, and the entry is added only afterwards, so a failed load leaves nothing
    // in the cache and the next call reads the file again.
    auto data = FromJson(ParseJsonText(ReadTextFile(path), file), file);
    cache.emplace(std::string(key), data);
    return data;
}

// Drops only the cache's own references. Skeletons that hold the data keep it alive, and a later
// Load of the same key gives a new object.
void SkeletonData::ClearCache() {
    Cache().clear();
}

// The pointer refers into the bone list, so it is valid only as long as this data object lives;
// the caller must not keep it longer.
const BoneData* SkeletonData::FindBone(std::string_view name) const {
    int i = FindBoneIndex(name);
    return i < 0 ? nullptr : &bones_[i];
}

// A linear search that answers -1 when nothing matches. FromJson calls it while the list is still
// growing and depends on it seeing only what has been appended so far.
int SkeletonData::FindBoneIndex(std::string_view name) const {
    for (const BoneData& b : bones_)
        if (b.name == name) return b.index;
    return -1;
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
    int i = FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
    for (const SlotData& s : slots_)
        if (s.name == name) return s.index;
    return -1;
}

SkinPtr SkeletonData::FindSkin(std::string_view name) const {
    for (const auto& s : skins_)
        if (s->Name() == name) return s;
    return nullptr;
}

// The data keeps ownership of the animation; the raw pointer must not outlive it.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations_)
        if (a->Name() == name) return a.get();
    return nullptr;
}

}  // namespace Platform
