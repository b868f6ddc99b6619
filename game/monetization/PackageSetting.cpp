/*
 * Builds package lines from authored content: the entry's kind picks a factory in a registry, and
 * the factory fills a new line field by field through the reader. It also answers calls that a
 * kind does not support with a logged error.
 */
#include "game/monetization/PackageSetting.h"

#include "engine/core/Debug.h"

namespace kuvo::InAppPurchase {

void PackageSetting::LogNotDefined(std::string_view what) {
    engine::Debug::LogErrorFormat("Can't call {} here!", what);
}

// A currency line has no package time, so this logs and returns 0; the seconds of a TimeEnergy
// line are in amount.
int CurrencyPackageSetting::GetPackageTime() const {
    LogNotDefined("GetPackageTime of a CurrencyPackageSetting");
    return 0;
}

std::unique_ptr<PackageSetting> PackageSetting::Read(const Json& entry, AssetReader& reader) {
    // Built once, on the first call, and shared by later ones. A new kind of line must be
    // registered here under its authored name before content can use it.
    static const KindRegistry<PackageSetting> kinds = [] {
        KindRegistry<PackageSetting> r;
        r.Register("CurrencyPackageSetting", [](const Json& e, AssetReader& rd) -> std::unique_ptr<PackageSetting> {
            auto line = std::make_unique<CurrencyPackageSetting>();
            line->Id = rd.ReadGuid(e, "Id");
            // The field's own initial value is passed as the fallback, so the defaults are set in
            // one place, the class declaration.
            line->consumeType = rd.ReadEnum(e, "consumeType", line->consumeType);
            line->featureType = rd.ReadEnum(e, "featureType", line->featureType);
            line->index = rd.ReadInt(e, "index", line->index);
            line->Title = rd.ReadString(e, "Title");
            line->Description = rd.ReadString(e, "Description");
            line->amount = rd.ReadInt(e, "amount", line->amount);
            line->target = rd.ReadInt(e, "target", line->target);
            line->icon = rd.ReadString(e, "icon");
            line->rewardType = rd.ReadEnum(e, "rewardType", line->rewardType);
            line->currencyItemType = rd.ReadEnum(e, "currencyItemType", line->currencyItemType);
            return line;
        });
        return r;
    }();
    return kinds.Create(entry, reader);
}

}  // namespace kuvo::InAppPurchase
