#pragma once
// An authored product of the shop: what it is, how it is paid for (PurchaseType), how the shop
// grants it (PackageType), how often it may be bought (ItemPurchaseType), and its store ids and
// price. Four kinds: packages (with content lines), chests, gems and energy (which may carry a
// period of unlimited energy, GetTimeLimit seconds).
//
// Readers call the kind getters through this base. A kind asked for what it does not define
// answers the base value; asking a package for its reward type, or another kind for its package
// lines, is a caller's mistake: it logs "Can't call ... here!" and answers None / no lines.
#include "game/monetization/PackageSetting.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo::InAppPurchase {

using PackageSettings = std::vector<std::unique_ptr<PackageSetting>>;

class IProduct {
public:
    virtual ~IProduct() = default;

    SerializableGuid Id;
    std::string ProductName;         // the shop's title for package, item and time-limited products
    std::string ProductDescription;  // not read by the game
    int Amount = 0;                  // how much it grants (currency amount, item count)
    std::string sprite;              // not read by the game
    std::string icon;                // emoji of the shop tile
    std::string ProductID;           // the game's key, unique among active products; the store registers it
    int index = 0;                   // not read by the game
    bool active = true;              // only active products are offered
    int expositionLimit = 0;         // purchases allowed of a Multiple product
    PackageType packageType = PackageType::Currency;
    ProductType type = ProductType::Consumable;
    PurchaseType purchaseType = PurchaseType::IAP;
    ItemPurchaseType itemPurchaseType = ItemPurchaseType::Unlimited;
    PackageEventType packageEventType = PackageEventType::Normal;
    std::vector<std::string> data;  // not read by the game
    std::string skuAmazon;          // not read by the game
    std::string skuApple;           // the id on the Apple store
    std::string skuGoogle;          // the id on Google Play
    std::string storeType;          // not read by the game
    std::string promoTitle;         // not read by the game
    std::string promoDesc;          // not read by the game
    float price = 0.0f;  // gems for ExchangeGem; for store products, the price shown while the store has none

    // Whether the game runs on an iPhone, which decides `sku`. Never on the platforms we build for;
    // tests set it.
    static inline bool RunsOnIPhone = false;
    // The store id of the platform: skuApple on an iPhone, otherwise skuGoogle.
    const std::string& sku() const { return RunsOnIPhone ? skuApple : skuGoogle; }

    virtual const PackageSettings& GetPackageSettings() const = 0;
    virtual RewardType GetRewardType() const = 0;
    virtual CurrencyItemType GetCurrencyType() const { return CurrencyItemType::None; }
    virtual ShardItemType GetShardItemType() const { return ShardItemType::None; }
    virtual CharacterItemType GetCharacterItemType() const { return CharacterItemType::None; }
    virtual BoosterItemType GetBoosterItemType() const { return BoosterItemType::None; }
    virtual ChestItemType GetChestItemType() const { return ChestItemType::None; }
    virtual PackageItemType GetPackageItemType() const { return PackageItemType::StarterPack; }
    virtual float GetTimeLimit() const { return 0.0f; }
    // The "$type" it is authored under.
    virtual std::string_view GetKindName() const = 0;

    // A product tagged with its kind's name ("GemProductSetting", ...); null (a problem recorded)
    // for an unknown kind.
    static std::unique_ptr<IProduct> Read(const Json& entry, AssetReader& reader);

protected:
    // The "no lines" answer of the kinds without package lines, after the misuse is logged.
    static const PackageSettings& NoPackageSettings(std::string_view kind);
    static RewardType NoRewardType(std::string_view kind);
};

class ChestProductSetting final : public IProduct {
public:
    ChestItemType chestItemType = ChestItemType::None;
    RewardType rewardType = RewardType::Chest;

    const PackageSettings& GetPackageSettings() const override { return NoPackageSettings(GetKindName()); }
    RewardType GetRewardType() const override { return rewardType; }
    ChestItemType GetChestItemType() const override { return chestItemType; }
    std::string_view GetKindName() const override { return "ChestProductSetting"; }
};

class EnergyProductSetting final : public IProduct {
public:
    RewardType rewardType = RewardType::Currency;
    CurrencyItemType currencyItemType = CurrencyItemType::Energy;
    float TimeEnergyLimit = 0.0f;  // seconds of unlimited energy of a time-limited offer

    const PackageSettings& GetPackageSettings() const override { return NoPackageSettings(GetKindName()); }
    RewardType GetRewardType() const override { return rewardType; }
    CurrencyItemType GetCurrencyType() const override { return currencyItemType; }
    float GetTimeLimit() const override { return TimeEnergyLimit; }
    std::string_view GetKindName() const override { return "EnergyProductSetting"; }
};

class GemProductSetting final : public IProduct {
public:
    RewardType rewardType = RewardType::Currency;
    CurrencyItemType currencyItemType = CurrencyItemType::Gem;

    const PackageSettings& GetPackageSettings() const override { return NoPackageSettings(GetKindName()); }
    RewardType GetRewardType() const override { return rewardType; }
    CurrencyItemType GetCurrencyType() const override { return currencyItemType; }
    std::string_view GetKindName() const override { return "GemProductSetting"; }
};

class PackageProductSetting final : public IProduct {
public:
    PackageItemType packageItemType = PackageItemType::None;
    PackageSettings packageSettings;

    const PackageSettings& GetPackageSettings() const override { return packageSettings; }
    RewardType GetRewardType() const override { return NoRewardType(GetKindName()); }
    PackageItemType GetPackageItemType() const override { return packageItemType; }
    std::string_view GetKindName() const override { return "PackageProductSetting"; }
};

}  // namespace kuvo::InAppPurchase
