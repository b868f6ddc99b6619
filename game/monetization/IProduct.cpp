/*
 * Turns one catalogue entry into a product object of the concrete kind its tag names.
 * IProduct::Read passes the entry to a registry of kind readers; the chosen reader creates the
 * object through MakeKind, which fills the shared members with ReadCommon, and then reads the
 * members of its own kind. Trouble met on the way goes to the AssetReader, so one bad value need
 * not stop the rest. The two functions before that are the logged answers to a getter asked of the
 * wrong kind.
 */
#include "game/monetization/IProduct.h"

#include "engine/core/Debug.h"

namespace kuvo::InAppPurchase {

// The answer is a function-local static, so the returned reference stays valid after the call and
// is the same empty list for every caller.
const PackageSettings& IProduct::NoPackageSettings(std::string_view kind) {
    engine::Debug::LogErrorFormat("Can't call GetPackageSettings of a {} here!", kind);
    static const PackageSettings none;
    return none;
}

RewardType IProduct::NoRewardType(std::string_view kind) {
    engine::Debug::LogErrorFormat("Can't call GetRewardType of a {} here!", kind);
    return RewardType::None;
}

namespace {

// The scalar reads pass the member's present value as the fallback, so the initialisers in the
// class stay the one place where defaults are set.
void ReadCommon(IProduct& p, const Json& e, AssetReader& rd) {
    p.Id = rd.ReadGuid(e, "Id");
    p.ProductName = rd.ReadString(e, "ProductName");
    p.ProductDescription = rd.ReadString(e, "ProductDescription");
    p.Amount = rd.ReadInt(e, "Amount", p.Amount);
    p.sprite = rd.ReadString(e, "sprite");
    p.icon = rd.ReadString(e, "icon");
    p.ProductID = rd.ReadString(e, "ProductID");
    p.index = rd.ReadInt(e, "index", p.index);
    p.active = rd.ReadBool(e, "active", p.active);
    p.expositionLimit = rd.ReadInt(e, "expositionLimit", p.expositionLimit);
    p.packageType = rd.ReadEnum(e, "packageType", p.packageType);
    p.type = rd.ReadEnum(e, "type", p.type);
    p.purchaseType = rd.ReadEnum(e, "purchaseType", p.purchaseType);
    p.itemPurchaseType = rd.ReadEnum(e, "itemPurchaseType", p.itemPurchaseType);
    p.packageEventType = rd.ReadEnum(e, "packageEventType", p.packageEventType);
    // A value of another type is left out and reported, and later texts move up: "a", 3, "b" gives
    // data holding "a" and "b".
    rd.ForEach(e, "data", [&](const Json& v) {
        if (v.is_string())
            p.data.push_back(v.get<std::string>());
        else
            rd.AddProblem("data holds something that is not a text");
    });
    p.skuAmazon = rd.ReadString(e, "skuAmazon");
    p.skuApple = rd.ReadString(e, "skuApple");
    p.skuGoogle = rd.ReadString(e, "skuGoogle");
    p.storeType = rd.ReadString(e, "storeType");
    p.promoTitle = rd.ReadString(e, "promoTitle");
    p.promoDesc = rd.ReadString(e, "promoDesc");
    p.price = rd.ReadFloat(e, "price", p.price);
}

// Returns the concrete type, not the base, so a kind's reader can still set its own members before
// the pointer is converted to IProduct.
template <typename Kind> std::unique_ptr<Kind> MakeKind(const Json& e, AssetReader& rd) {
    auto product = std::make_unique<Kind>();
    ReadCommon(*product, e, rd);
    return product;
}

}  // namespace

std::unique_ptr<IProduct> IProduct::Read(const Json& entry, AssetReader& reader) {
    // Built once, on the first call, by the lambda invoked at the end of the initialiser. A new
    // kind needs a Register call here under the same text its GetKindName returns.
    static const KindRegistry<IProduct> kinds = [] {
        KindRegistry<IProduct> r;
        r.Register("ChestProductSetting", [](const Json& e, AssetReader& rd) -> std::unique_ptr<IProduct> {
            auto p = MakeKind<ChestProductSetting>(e, rd);
            p->chestItemType = rd.ReadEnum(e, "chestItemType", p->chestItemType);
            p->rewardType = rd.ReadEnum(e, "rewardType", p->rewardType);
            return p;
        });
        r.Register("EnergyProductSetting", [](const Json& e, AssetReader& rd) -> std::unique_ptr<IProduct> {
            auto p = MakeKind<EnergyProductSetting>(e, rd);
            p->rewardType = rd.ReadEnum(e, "rewardType", p->rewardType);
            p->currencyItemType = rd.ReadEnum(e, "currencyItemType", p->currencyItemType);
            p->TimeEnergyLimit = rd.ReadFloat(e, "TimeEnergyLimit", p->TimeEnergyLimit);
            return p;
        });
        r.Register("GemProductSetting", [](const Json& e, AssetReader& rd) -> std::unique_ptr<IProduct> {
            auto p = MakeKind<GemProductSetting>(e, rd);
            p->rewardType = rd.ReadEnum(e, "rewardType", p->rewardType);
            p->currencyItemType = rd.ReadEnum(e, "currencyItemType", p->currencyItemType);
            return p;
        });
        r.Register("PackageProductSetting", [](const Json& e, AssetReader& rd) -> std::unique_ptr<IProduct> {
            auto p = MakeKind<PackageProductSetting>(e, rd);
            p->packageItemType = rd.ReadEnum(e, "packageItemType", p->packageItemType);
            // A content line that gives null is dropped and the package keeps its other lines, in
            // their authored order.
            rd.ForEach(e, "packageSettings", [&](const Json& line) {
                if (auto read = PackageSetting::Read(line, rd)) p->packageSettings.push_back(std::move(read));
            });
            return p;
        });
        return r;
    }();
    return kinds.Create(entry, reader);
}

}  // namespace kuvo::InAppPurchase
