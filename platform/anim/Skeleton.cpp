/*
 * Builds a poseable instance from shared constant data and fills its slots from the chosen skin.
 * Bones point at their parents and slots at their bones inside the vectors held here, so those
 * vectors must not grow after construction. The setup-pose methods do not derive world transforms,
 * so a caller that resets bones must call UpdateWorldTransform afterwards.
 */
#include "platform/anim/Skeleton.h"

#include "platform/core/Errors.h"

namespace Platform {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) throw ArgumentMissingError("Skeleton: no skeleton data");
    // Reserving the full count keeps emplace_back from reallocating, which would leave the parent
    // pointers already given to child bones dangling.
    bones_.reserve(data_->Bones().size());
    for (const BoneData& b : data_->Bones())
        bones_.emplace_back(b, b.parent >= 0 ? &bones_[b.parent] : nullptr);
    slots_.reserve(data_->Slots().size());
    for (const SlotData& s : data_->Slots()) slots_.push_back({&s, &bones_[s.bone], s.color, {}});
    SetSlotsToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& b : bones_)
        if (b.Name() == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (Slot& s : slots_)
        if (s.data->name == name) return &s;
    return nullptr;
}

void Skeleton::SetSkin(std::string_view name) {
    SkinPtr skin = data_->FindSkin(name);
    if (!skin) throw KeyNotFoundError("Skin not found: " + std::string(name));
    SetSkin(std::move(skin));
}

void Skeleton::SetSkin(SkinPtr skin) {
    if (skin) {
        for (const auto& [slot, attachment] : skin->Attachments())
            if (slot >= 0 && slot < static_cast<int>(slots_.size()))
                slots_[slot].attachment = attachment;
    }
    // Stored even when null; GetAttachment then goes straight to the default skin.
    skin_ = std::move(skin);
}

AttachmentPtr Skeleton::GetAttachment(int slotIndex) const {
    if (skin_) {
        if (const AttachmentPtr& a = skin_->GetAttachment(slotIndex)) return a;
    }
    // Also reached when the current skin exists but has nothing for this slot.
    if (const SkinPtr& d = data_->DefaultSkin()) return d->GetAttachment(slotIndex);
    return nullptr;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : slots_) {
        s.color = s.data->color;
        s.attachment = GetAttachment(s.data->index);
    }
}

void Skeleton::UpdateWorldTransform() {
    for (Bone& b : bones_) b.UpdateWorldTransform();
}

}  // namespace Platform
