#pragma once
// Analytics event classes the purchase wrapper reports (the store's transactions).
#include <string>

#include "services/Core/Analytics/IAnalyticServices.h"

namespace Core::Analytics {

class IapEvent : public IEvent {
public:
    std::string PriceSku;
    std::string OfferSku;
    std::string TransactionId;
};

class IapTransactionDidSucceed : public IapEvent {
public:
    std::string Receipt;
    std::string CurrencyCode;
    double Price = 0;
    bool Featured = false;
    bool IsTest = false;
};

}  // namespace Core::Analytics
