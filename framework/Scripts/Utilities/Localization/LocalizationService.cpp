/*
 * Keeps a process-wide pointer to the current service and an immutable listener list that is
 * copied for every edit. Add and Remove build a new list and publish it atomically, while
 * ChangeLanguage walks whichever list it loaded at the start.
 */
#include "framework/Scripts/Utilities/Localization/LocalizationService.h"

namespace Tovarin::Scripts::Utilities {

namespace {
std::atomic<LocalizationService*> gInstance{nullptr};
// Ids are unique across instances, so removing from a newer service never hits a stranger.
std::atomic<int> gNextId{1};
}  // namespace

LocalizationService::LocalizationService() {
    gInstance.store(this);
}

LocalizationService::~LocalizationService() {
    LocalizationService* self = this;
    // Clears the pointer only if it still names this object, so destroying an older service leaves
    // a newer one in place.
    gInstance.compare_exchange_strong(self, nullptr);
}

LocalizationService* LocalizationService::Instance() {
    return gInstance.load();
}

void LocalizationService::ChangeLanguage(const std::string&) {
    // The loaded pointer keeps this list alive: a listener removed during the walk is still called
    // this time, and one added waits for the next change.
    auto list = listeners_.load();
    for (const auto& listener : *list) (*listener.callback)();
}

Platform::Task<std::shared_ptr<void>> LocalizationService::GetFontAsset() {
    return Platform::Task<std::shared_ptr<void>>::FromResult(nullptr);
}

int LocalizationService::AddOnLanguageChange(Callback callback) {
    const int id = gNextId.fetch_add(1);
    auto shared = std::make_shared<const Callback>(std::move(callback));
    auto current = listeners_.load();
    for (;;) {
        // A failed exchange reloads current, so the copy must be rebuilt inside the loop or
        // another thread's edit would be lost.
        auto next = std::make_shared<List>(*current);
        next->push_back({id, shared});
        if (listeners_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return id;
    }
}

bool LocalizationService::RemoveOnLanguageChange(int id) {
    auto current = listeners_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        // An unknown id ends the call without publishing a new list.
        if (std::erase_if(*next, [id](const Listener& l) { return l.id == id; }) == 0) return false;
        if (listeners_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return true;
    }
}

std::size_t LocalizationService::ListenerCount() const {
    return listeners_.load()->size();
}

}  // namespace Tovarin::Scripts::Utilities
