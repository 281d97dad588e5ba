/*
 * Keeps null attachments out of the slot map, so that an entry's presence alone means the slot is
 * covered, and merges skins slot by slot.
 */
#include "platform/anim/Skin.h"

namespace Platform {

void Skin::SetAttachment(int slotIndex, AttachmentPtr attachment) {
    if (!attachment) {
        entries_.erase(slotIndex);
        return;
    }
    entries_[slotIndex] = std::move(attachment);
}

const AttachmentPtr& Skin::GetAttachment(int slotIndex) const {
    // A shared null gives a miss something lasting to refer to.
    static const AttachmentPtr none;
    auto it = entries_.find(slotIndex);
    return it == entries_.end() ? none : it->second;
}

void Skin::AddSkin(const Skin& other) {
    if (&other == this) return;
    for (const auto& [slot, attachment] : other.entries_) entries_[slot] = attachment;
}

}  // namespace Platform
