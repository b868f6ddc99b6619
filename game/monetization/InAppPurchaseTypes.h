/*
 * Defines the choices a catalogue product can carry and, for each enumeration, an EnumTable
 * specialisation pairing its values with their authored texts. AssetReader::ReadEnum is used on
 * several of these types when products are read. A new enumerator therefore needs two edits, one
 * in the enum and one in its table, and renaming a text means changing the content as well.
 */
#pragma once
// The enumerations of the product catalogue. Products carry them by member name in
// content/products.json; the numbers are the stored values (PackageType has no 1).
#include "game/core/types/EnumNames.h"

namespace kuvo::InAppPurchase {

enum class ProductType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };
// Package belongs to PackageProductSetting and to no other kind; CheckProductCatalogue reports a
// mismatch in either direction.
enum class PackageType : int { Currency = 0, Item = 2, Package = 3, Subscription = 4, Free = 5 };
// How a product is paid for: through the store, with gems, by watching a rewarded ad, or not at all.
enum class PurchaseType : int { IAP = 0, ExchangeGem = 1, WatchAd = 2, Gift = 3 };
// Multiple takes its limit from IProduct::expositionLimit, which CheckProductCatalogue wants to be
// at least 1.
enum class ItemPurchaseType : int { Unlimited = 0, OneTimes = 1, Multiple = 2 };
// TimeLimit on a product whose currency is Energy calls for a time above zero; such an offer may
// then have an Amount of 0.
enum class PackageEventType : int { Normal = 0, TimeLimit = 1, Multiple = 2, Custom = 3 };
// A package starts as None, while the base getter answers StarterPack for the other kinds, so that
// answer alone doesn't show that a product is a package.
enum class PackageItemType : int { None = 0, StarterPack = 1, BoosterPack = 2, VipPack = 3 };
enum class ConsumeType : int { Custom = 0, Consumable = 1, NoneConsumable = 2, Infinite = 3 };
// A package line marked TimeEnergy must have reward type None, or the catalogue check reports it.
enum class FeatureType : int { None = 0, TimeEnergy = 1 };

}  // namespace kuvo::InAppPurchase

namespace kuvo {

// The tables stand outside InAppPurchase because a template is specialised in the namespace it
// belongs to, here kuvo.
template <> struct EnumTable<InAppPurchase::ProductType> {
    using E = InAppPurchase::ProductType;
    // The array's length is deduced from the pairs, so adding one needs no count to be changed.
    // The explicit string_view gives the pairs one common type.
    static constexpr std::array Entries{std::pair{E::Consumable, std::string_view("Consumable")},
                                        std::pair{E::NonConsumable, std::string_view("NonConsumable")},
                                        std::pair{E::Subscription, std::string_view("Subscription")}};
};
template <> struct EnumTable<InAppPurchase::PackageType> {
    using E = InAppPurchase::PackageType;
    // Position is not value here: Item stands at index 1 but has the value 2, so the table must be
    // searched and not indexed by the number.
    static constexpr std::array Entries{
        std::pair{E::Currency, std::string_view("Currency")}, std::pair{E::Item, std::string_view("Item")},
        std::pair{E::Package, std::string_view("Package")},
        std::pair{E::Subscription, std::string_view("Subscription")}, std::pair{E::Free, std::string_view("Free")}};
};
template <> struct EnumTable<InAppPurchase::PurchaseType> {
    using E = InAppPurchase::PurchaseType;
    static constexpr std::array Entries{
        std::pair{E::IAP, std::string_view("IAP")}, std::pair{E::ExchangeGem, std::string_view("ExchangeGem")},
        std::pair{E::WatchAd, std::string_view("WatchAd")}, std::pair{E::Gift, std::string_view("Gift")}};
};
template <> struct EnumTable<InAppPurchase::ItemPurchaseType> {
    using E = InAppPurchase::ItemPurchaseType;
    static constexpr std::array Entries{std::pair{E::Unlimited, std::string_view("Unlimited")},
                                        std::pair{E::OneTimes, std::string_view("OneTimes")},
                                        std::pair{E::Multiple, std::string_view("Multiple")}};
};
// Multiple is also a text of ItemPurchaseType; the tables are separate, so the member being read
// decides which one is meant.
template <> struct EnumTable<InAppPurchase::PackageEventType> {
    using E = InAppPurchase::PackageEventType;
    static constexpr std::array Entries{
        std::pair{E::Normal, std::string_view("Normal")}, std::pair{E::TimeLimit, std::string_view("TimeLimit")},
        std::pair{E::Multiple, std::string_view("Multiple")}, std::pair{E::Custom, std::string_view("Custom")}};
};
template <> struct EnumTable<InAppPurchase::PackageItemType> {
    using E = InAppPurchase::PackageItemType;
    static constexpr std::array Entries{
        std::pair{E::None, std::string_view("None")}, std::pair{E::StarterPack, std::string_view("StarterPack")},
        std::pair{E::BoosterPack, std::string_view("BoosterPack")}, std::pair{E::VipPack, std::string_view("VipPack")}};
};
template <> struct EnumTable<InAppPurchase::ConsumeType> {
    using E = InAppPurchase::ConsumeType;
    // The text is NoneConsumable, unlike NonConsumable in ProductType, so neither text is found in
    // the other's table.
    static constexpr std::array Entries{std::pair{E::Custom, std::string_view("Custom")},
                                        std::pair{E::Consumable, std::string_view("Consumable")},
                                        std::pair{E::NoneConsumable, std::string_view("NoneConsumable")},
                                        std::pair{E::Infinite, std::string_view("Infinite")}};
};
template <> struct EnumTable<InAppPurchase::FeatureType> {
    using E = InAppPurchase::FeatureType;
    static constexpr std::array Entries{std::pair{E::None, std::string_view("None")},
                                        std::pair{E::TimeEnergy, std::string_view("TimeEnergy")}};
};

}  // namespace kuvo
