#pragma once
// ProductType: the kind of a store product (also the pack table's product-type column).
namespace ServiceImplementation::IAPServices {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

}  // namespace ServiceImplementation::IAPServices
