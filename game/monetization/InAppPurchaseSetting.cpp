/*
 * Reads the four product groups from the catalogue document and offers them as one flat list. Load
 * opens the file, Read fills the groups through IProduct::Read, and GetProducts joins them for
 * readers such as the store builder and the content checks.
 */
#include "game/monetization/InAppPurchaseSetting.h"

namespace kuvo::InAppPurchase {

// The pointers are borrowed: they stay valid while the catalogue owns the products. The group
// vectors are public, so a null slot is skipped here and callers need no test of their own.
std::vector<const IProduct*> InAppPurchaseSetting::GetProducts() const {
    std::vector<const IProduct*> all;
    for (const auto* group : {&ListPackageProducts, &ListChestProducts, &ListGemProducts, &ListEnergyProducts})
        for (const auto& p : *group)
            if (p != nullptr) all.push_back(p.get());
    return all;
}

InAppPurchaseSetting InAppPurchaseSetting::Read(const Json& document, AssetReader& reader) {
    InAppPurchaseSetting catalogue;
    // Appends to the given group in document order; an entry that gives null leaves no gap.
    auto readGroup = [&](std::string_view field, std::vector<std::unique_ptr<IProduct>>& out) {
        reader.ForEach(document, field, [&](const Json& entry) {
            if (auto product = IProduct::Read(entry, reader)) out.push_back(std::move(product));
        });
    };
    readGroup("ListPackageProducts", catalogue.ListPackageProducts);
    readGroup("ListChestProducts", catalogue.ListChestProducts);
    readGroup("ListGemProducts", catalogue.ListGemProducts);
    readGroup("ListEnergyProducts", catalogue.ListEnergyProducts);
    return catalogue;
}

std::optional<InAppPurchaseSetting> InAppPurchaseSetting::Load(const std::filesystem::path& contentDir,
                                                               AssetReader& reader) {
    std::optional<Json> document = reader.LoadObjectFile(contentDir / FILE_NAME);
    if (!document) return std::nullopt;
    return Read(*document, reader);
}

}  // namespace kuvo::InAppPurchase
