#pragma once
// UrlOpener: hands an address to the system (browser, store) through its handler; the window
// build's handler is the system's own, headless and test hosts have none and only record.
// Only http and https addresses go out: anything else is refused, recorded as refused and
// answered false. Main thread only; held in the application's services.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class UrlOpener {
public:
    using Handler = std::function<bool(const std::string&)>;

    explicit UrlOpener(Handler handler = {}) : handler_(std::move(handler)) {}

    bool Open(const std::string& url) {
        const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
        if (!web) {
            refused_.push_back(url);
            return false;
        }
        opened_.push_back(url);
        return handler_ ? handler_(url) : false;
    }

    const std::vector<std::string>& Opened() const { return opened_; }
    const std::vector<std::string>& Refused() const { return refused_; }

private:
    Handler handler_;
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace Platform
