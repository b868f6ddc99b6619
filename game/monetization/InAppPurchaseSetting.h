#pragma once
// The product catalogue (content/products.json): the shop's products in four groups, each in
// authored order. Read once; shared read-only afterwards.
#include "game/monetization/IProduct.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace kuvo::InAppPurchase {

class InAppPurchaseSetting {
public:
    static constexpr const char* FILE_NAME = "products.json";

    std::vector<std::unique_ptr<IProduct>> ListPackageProducts;
    std::vector<std::unique_ptr<IProduct>> ListChestProducts;
    std::vector<std::unique_ptr<IProduct>> ListGemProducts;
    std::vector<std::unique_ptr<IProduct>> ListEnergyProducts;

    // The package products, then the chest, gem and energy products, each group in authored order.
    std::vector<const IProduct*> GetProducts() const;

    // Entries that can't be read (an unknown kind, a wrong member) are skipped with a problem on
    // the reader; the rest of the catalogue is kept.
    static InAppPurchaseSetting Read(const Json& document, AssetReader& reader);
    // The catalogue file of the content folder; nothing (problems on the reader) when the file
    // can't be read as an object.
    static std::optional<InAppPurchaseSetting> Load(const std::filesystem::path& contentDir, AssetReader& reader);
};

}  // namespace kuvo::InAppPurchase
