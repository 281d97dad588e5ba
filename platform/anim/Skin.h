#pragma once
// Skin: a named map from slot index to attachment. A skin covers only the slots it names;
// setting it on a skeleton changes those slots and leaves every other slot as it was.
//
// Skins combine: AddSkin copies every entry of another skin into this one, a later entry
// replacing an earlier one for the same slot (so adding "body/normal", then "head/head",
// then "face/face3" gives one skin that covers the three parts). The skins of a
// SkeletonData are shared and read-only; the runtime builds combined skins as new Skin
// objects (std::make_shared<Skin>("combined")). Main thread only.
#include <map>
#include <memory>
#include <string>

#include "platform/anim/Attachment.h"

namespace Platform {

class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // Replaces the slot's entry; a null attachment removes it.
    void SetAttachment(int slotIndex, AttachmentPtr attachment);
    // The slot's attachment, or null when the skin does not cover the slot.
    const AttachmentPtr& GetAttachment(int slotIndex) const;
    bool Covers(int slotIndex) const { return entries_.contains(slotIndex); }
    // Copies every entry of `other` into this skin (other's entries win).
    void AddSkin(const Skin& other);
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    // Entries by ascending slot index.
    const std::map<int, AttachmentPtr>& Attachments() const { return entries_; }

private:
    std::string name_;
    std::map<int, AttachmentPtr> entries_;
};

using SkinPtr = std::shared_ptr<const Skin>;

}  // namespace Platform
