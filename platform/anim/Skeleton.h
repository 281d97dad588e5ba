#pragma once
// Skeleton: one posed instance of a SkeletonData: bones, slots (draw order = slot order),
// the current skin and a colour.
//
// Skins: SetSkin changes only the slots the new skin covers (each takes the skin's
// attachment) and leaves every other slot as it was; the new skin becomes the current one.
// SetSkin(name) looks the skin up in the data (KeyNotFoundError "Skin not found: <name>"
// for an unknown name); SetSkin(nullptr) forgets the current skin and changes no slot.
// SetSlotsToSetupPose gives every slot its setup colour and the current skin's attachment,
// else the data's "default" skin's, else none.
//
// Pose: SetBonesToSetupPose / SetToSetupPose reset the local poses; UpdateWorldTransform
// derives every bone's world transform (skeleton space) in parent-first order. Main thread
// only; bones and slots keep their addresses for the skeleton's lifetime.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/Bone.h"
#include "platform/anim/SkeletonData.h"

namespace Platform {

struct Slot {
    const SlotData* data = nullptr;
    Bone* bone = nullptr;
    Color color = Color::White();
    AttachmentPtr attachment;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& Data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return data_; }

    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    Bone& RootBone() { return bones_.front(); }

    // nullptr when absent.
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    const SkinPtr& GetSkin() const { return skin_; }
    void SetSkin(std::string_view name);
    void SetSkin(SkinPtr skin);
    // The slot's attachment in the current skin, else the default skin; null when neither.
    AttachmentPtr GetAttachment(int slotIndex) const;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    Color color = Color::White();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    SkinPtr skin_;
};

}  // namespace Platform
