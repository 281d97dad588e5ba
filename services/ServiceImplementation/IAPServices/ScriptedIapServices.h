#pragma once
// ScriptedIapServices: a store whose answers a test decides, behind IIapServices (the game keeps
// the dummy store). Per product, a purchase succeeds at once, fails at once with `failureMessage`,
// or waits (Later) until AnswerPending() answers every held purchase, in the order they were
// made. It keeps what it was told: the registered packs and environment, every product asked
// for. Prices and product data are settable per product; an unknown product reads
// defaultProduct with its own id. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/ServiceImplementation/IAPServices/IIapServices.h"

namespace ServiceImplementation::IAPServices {

class ScriptedIapServices : public IIapServices {
public:
    enum class Answer { Succeed, Fail, Later };

    void InitIapServices(const Platform::OrderedMap<std::string, IAPModel>& iapPack,
                         const std::string& environment) override {
        registered.push_back(iapPack);
        this->environment = environment;
    }
    void BuyProductID(const std::string& productId, std::function<void(std::string)> onComplete,
                      std::function<void(std::string)> onFailed) override {
        bought.push_back(productId);
        switch (AnswerFor(productId)) {
            case Answer::Succeed:
                if (onComplete) onComplete(productId);
                break;
            case Answer::Fail:
                if (onFailed) onFailed(failureMessage);
                break;
            case Answer::Later:
                pending_.push_back({productId, std::move(onComplete), std::move(onFailed)});
                break;
        }
    }
    std::string GetPriceById(const std::string& productId,
                             const std::string& defaultPrice) override {
        auto it = prices.find(productId);
        return it == prices.end() ? defaultPrice : it->second;
    }
    void RestorePurchases(std::function<void()> onComplete) override {
        ++restores;
        if (onComplete) onComplete();
    }
    bool IsProductOwned(const std::string& productId) override {
        for (const auto& id : bought)
            if (id == productId) return true;
        return false;
    }
    ProductData GetProductData(const std::string& productId) override {
        auto it = products.find(productId);
        ProductData data = it == products.end() ? defaultProduct : it->second;
        data.Id = productId;
        return data;
    }

    // Answers every purchase held by Later: success or failure.
    void AnswerPending(bool success) {
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& p : pending) {
            if (success && p.onComplete) p.onComplete(p.productId);
            if (!success && p.onFailed) p.onFailed(failureMessage);
        }
    }
    size_t PendingCount() const { return pending_.size(); }

    Answer answer = Answer::Succeed;
    std::map<std::string, Answer> answers;  // per product, over `answer`
    std::string failureMessage = "Purchase failed";
    std::map<std::string, std::string> prices;
    std::map<std::string, ProductData> products;
    ProductData defaultProduct{"", 2.99, "USD"};

    std::vector<Platform::OrderedMap<std::string, IAPModel>> registered;
    std::string environment;
    std::vector<std::string> bought;
    int restores = 0;

private:
    Answer AnswerFor(const std::string& productId) const {
        auto it = answers.find(productId);
        return it == answers.end() ? answer : it->second;
    }
    struct Pending {
        std::string productId;
        std::function<void(std::string)> onComplete;
        std::function<void(std::string)> onFailed;
    };
    std::vector<Pending> pending_;
};

}  // namespace ServiceImplementation::IAPServices
