#pragma once
// LocalizationService: the localisation hook. This game ships one language, so the hook does not
// translate: GetTextWithKey answers the key itself and ChangeLanguage only tells the listeners.
//
// Instance() is the service created last (nullptr when none is alive; a destroyed instance clears
// it). The listener list is replaced whole by compare-and-swap on every add and remove, so adding
// or removing from any thread, or from inside a listener, never disturbs a ChangeLanguage that is
// walking the previous list. Add answers an id (> 0) for Remove.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/Task.h"

namespace Tovarin::Scripts::Utilities {

class LocalizationService {
public:
    using Callback = std::function<void()>;

    LocalizationService();
    ~LocalizationService();
    LocalizationService(const LocalizationService&) = delete;
    LocalizationService& operator=(const LocalizationService&) = delete;

    static LocalizationService* Instance();

    std::string GetTextWithKey(const std::string& key) const { return key; }
    // Calls every listener; the language itself is not kept.
    void ChangeLanguage(const std::string& language);
    // No font assets: the label keeps the renderer's font. Completes with nothing.
    Platform::Task<std::shared_ptr<void>> GetFontAsset();

    int AddOnLanguageChange(Callback callback);
    bool RemoveOnLanguageChange(int id);
    std::size_t ListenerCount() const;

private:
    struct Listener {
        int id;
        std::shared_ptr<const Callback> callback;
    };
    using List = std::vector<Listener>;

    std::atomic<std::shared_ptr<const List>> listeners_{std::make_shared<const List>()};
};

}  // namespace Tovarin::Scripts::Utilities
