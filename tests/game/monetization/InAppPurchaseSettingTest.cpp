// The product catalogue: its reader, the small rules of the product kinds, and the checks the
// validator runs on it.
#include "SourcePaths.h"
#include "StoreFixture.h"

#include "tests/support/ExpectLog.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace kuvo::testing_store {
namespace {

using namespace InAppPurchase;

TEST(InAppPurchaseSetting, ReadsEveryKindAndListsPackagesChestsGemsThenEnergy) {
    auto catalogue = TestCatalogue();
    std::vector<std::string> order;
    for (const IProduct* p : catalogue->GetProducts()) order.push_back(p->ProductID);
    // The reader keeps both gems_100 entries and the inactive gems_off. Dropping them is left to
    // the manager's product table, so the catalogue checks can still see them.
    EXPECT_EQ(order, (std::vector<std::string>{"pack", "chest", "gems_100", "gems_100", "gems_off", "free_energy",
                                               "energy_time"}));

    const IProduct& pack = *catalogue->ListPackageProducts[0];
    EXPECT_EQ(pack.GetPackageItemType(), PackageItemType::BoosterPack);
    ASSERT_EQ(pack.GetPackageSettings().size(), 2u);
    // This line names its currency in the data, while the line after it has no reward type and is
    // told apart by its feature type alone.
    EXPECT_EQ(pack.GetPackageSettings()[0]->GetCurrencyType(), CurrencyItemType::Gem);
    EXPECT_EQ(pack.GetPackageSettings()[1]->featureType, FeatureType::TimeEnergy);
    // For a time line the amount is in seconds, so 600 is ten minutes and not 600 units of a
    // currency.
    EXPECT_EQ(pack.GetPackageSettings()[1]->amount, 600);
    const IProduct& chest = *catalogue->ListChestProducts[0];
    EXPECT_EQ(chest.GetRewardType(), RewardType::Chest);
    EXPECT_EQ(chest.GetChestItemType(), ChestItemType::Rare);
    const IProduct& gems = *catalogue->ListGemProducts[0];
    // The entry names no currency in the data; the answer comes from the kind of product. The same
    // goes for the energy offer below.
    EXPECT_EQ(gems.GetCurrencyType(), CurrencyItemType::Gem);
    EXPECT_EQ(gems.GetPackageItemType(), PackageItemType::StarterPack);  // the base answer, for any kind
    const IProduct& timed = *catalogue->ListEnergyProducts[1];
    EXPECT_EQ(timed.GetCurrencyType(), CurrencyItemType::Energy);
    EXPECT_EQ(timed.packageEventType, PackageEventType::TimeLimit);
    EXPECT_EQ(timed.GetTimeLimit(), 1800.0f);
    // A product without a time offer answers 0, so callers can test for a limit above zero.
    EXPECT_EQ(gems.GetTimeLimit(), 0.0f);
}

TEST(InAppPurchaseSetting, TheSkuIsTheAppleIdOnAnIPhoneOnlyAndMisusedGettersAnswerNothing) {
    auto catalogue = TestCatalogue();
    const IProduct& gems = *catalogue->ListGemProducts[0];
    EXPECT_EQ(gems.sku(), "g.gems");
    // The switch is static and shared by all products. It is set back before the other checks,
    // because a later test that looks up a Google id would otherwise get the Apple one.
    IProduct::RunsOnIPhone = true;
    EXPECT_EQ(gems.sku(), "a.gems");
    IProduct::RunsOnIPhone = false;

    // Each of the three calls below asks a product or line for something its kind doesn't have. It
    // gets a neutral answer (None, an empty list, 0) and one logged error, so a wrong call can't
    // stop the game.
    testing_support::ExpectLog log;
    EXPECT_EQ(catalogue->ListPackageProducts[0]->GetRewardType(), RewardType::None);
    EXPECT_TRUE(gems.GetPackageSettings().empty());
    EXPECT_EQ(catalogue->ListPackageProducts[0]->GetPackageSettings()[0]->GetPackageTime(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Can't call"), 3);
}

TEST(InAppPurchaseSetting, AnEntryOfUnknownKindIsSkippedWithAProblem) {
    AssetReader reader("products.json");
    // Two different faults: the first entry has a kind that doesn't exist, the second a known kind
    // with a purchase type that doesn't exist.
    auto document = reader.ParseObjectText(R"({"ListGemProducts": [
        {"$type": "CoinProductSetting", "ProductID": "coins"},
        {"$type": "GemProductSetting", "ProductID": "gems", "purchaseType": "Barter"}]})");
    const InAppPurchaseSetting catalogue = InAppPurchaseSetting::Read(*document, reader);
    // The unknown kind costs its own entry and nothing else; reading goes on with the next one.
    ASSERT_EQ(catalogue.ListGemProducts.size(), 1u);
    EXPECT_EQ(catalogue.ListGemProducts[0]->purchaseType, PurchaseType::IAP);  // an unknown member keeps the default
    // Problems are listed in the order of the data, and each names the word that wasn't
    // understood.
    ASSERT_EQ(reader.GetProblems().size(), 2u);
    EXPECT_NE(reader.GetProblems()[0].find("CoinProductSetting"), std::string::npos);
    EXPECT_NE(reader.GetProblems()[1].find("Barter"), std::string::npos);
}

TEST(ProductCatalogueCheck, RejectsWhatTheShopCantSellRight) {
    struct Case {
        const char* Name;
        const char* Product;   // one gem-list entry
        const char* Expected;  // a part of the one problem, or "" for none
    };
    // Each bad entry breaks one rule only, since the loop asks for exactly one problem. That is
    // why most are gifts or sold for gems: they need no store ids, so a missing id doesn't add a
    // second problem.
    const Case cases[] = {
        {"a sound product",
         R"({"$type": "GemProductSetting", "ProductID": "g", "Amount": 10, "purchaseType": "ExchangeGem", "price": 5})",
         ""},
        {"a negative price",
         R"({"$type": "GemProductSetting", "ProductID": "g", "Amount": 10, "purchaseType": "ExchangeGem", "price": -1})",
         "negative price"},
        {"a store product without store ids",
         R"({"$type": "GemProductSetting", "ProductID": "g", "Amount": 10, "price": 1})", "lacks a store id"},
        {"no currency granted",
         R"({"$type": "GemProductSetting", "ProductID": "g", "Amount": 0, "purchaseType": "WatchAd"})", "grants 0"},
        {"a limit of nothing", R"({"$type": "GemProductSetting", "ProductID": "g", "Amount": 1, "purchaseType": "Gift",
           "itemPurchaseType": "Multiple"})",
         "its limit is 0"},
        {"a time offer without time", R"({"$type": "EnergyProductSetting", "ProductID": "e", "purchaseType": "Gift",
           "packageEventType": "TimeLimit"})",
         "without time"},
        {"a package without lines", R"({"$type": "PackageProductSetting", "ProductID": "p", "packageType": "Package",
           "purchaseType": "Gift"})",
         "no lines"},
        {"a time line paid as currency",
         R"({"$type": "PackageProductSetting", "ProductID": "p", "packageType": "Package",
           "purchaseType": "Gift", "packageSettings": [{"$type": "CurrencyPackageSetting", "amount": 60,
           "featureType": "TimeEnergy", "currencyItemType": "Energy"}]})",
         "also grants a currency"},
        {"a package of another package type",
         R"({"$type": "PackageProductSetting", "ProductID": "p", "packageType": "Item",
           "purchaseType": "Gift", "packageSettings": [{"$type": "CurrencyPackageSetting", "amount": 5, "currencyItemType": "Gem"}]})",
         "must be of package type Package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AssetReader reader("products.json");
        // Energy and package entries go into the gem list as well. The "$type" of an entry decides
        // which class it becomes, not the list it stands in.
        auto document = reader.ParseObjectText(std::string(R"({"ListGemProducts": [)") + c.Product + "]}");
        ASSERT_TRUE(document.has_value());
        const std::vector<std::string> problems = CheckProductCatalogue(InAppPurchaseSetting::Read(*document, reader));
        // The data is well formed for the reader in all the cases, so what is reported comes from
        // the catalogue check alone.
        EXPECT_TRUE(reader.GetProblems().empty());
        if (std::string(c.Expected).empty()) {
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            // The sound product ends here, because there is no first problem to look into below.
            continue;
        }
        // Must stop the test on a wrong count: with an empty list, problems[0] would read past the
        // end.
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.Expected), std::string::npos) << problems[0];
    }
}

TEST(MonetizationChecks, TheValidatorRejectsAnUnknownKindAndANegativePrice) {
    testing_support::TempDir dir;
    // The other content files are the shipped ones, so products.json is the only one that differs
    // from what the game ships.
    for (const char* file : {"ads.json", "local_ad_network.json", "local_store.json"})
        std::filesystem::copy_file(std::filesystem::path(GAME_CONTENT_DIR) / file,
                                   std::filesystem::path(dir.Path()) / file);
    // The stream is a temporary that closes at the end of this statement, so the file is fully
    // written before the validator reads it.
    std::ofstream(dir.File("products.json")) << R"({"ListGemProducts": [
        {"$type": "DiamondProductSetting", "ProductID": "d", "Amount": 1},
        {"$type": "GemProductSetting", "ProductID": "g", "Amount": 1, "purchaseType": "ExchangeGem", "price": -5}]})";
    ContentValidator validator;
    AddMonetizationChecks(validator);
    testing_support::ExpectLog log;
    const std::vector<ContentProblem> problems = validator.Run(dir.Path());
    // One problem from each stage: the reader reports the unknown kind and skips it, then the
    // catalogue check finds the price of -5 on the entry that is left. The reader's problems come
    // first.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].Check, "products");
    EXPECT_NE(problems[0].Message.find("DiamondProductSetting"), std::string::npos);
    EXPECT_NE(problems[1].Message.find("negative price"), std::string::npos);
}

TEST(ProductCatalogueCheck, TwoActiveProductsUnderOneIdAreAProblemAnInactiveTwinIsNot) {
    // The one problem is the pair of active gems_100 entries. TestCatalogue expects a clean read,
    // so the reader itself doesn't object to a repeated id.
    EXPECT_EQ(CheckProductCatalogue(*TestCatalogue()).size(), 1u);
}

TEST(ShippedProducts, SellPackagesChestsGemsAndEnergyEachWayAndTheTimedOffers) {
    AssetReader reader("products.json");
    auto catalogue = InAppPurchaseSetting::Load(GAME_CONTENT_DIR, reader);
    ASSERT_TRUE(catalogue.has_value());
    EXPECT_TRUE(reader.GetProblems().empty());
    EXPECT_TRUE(CheckProductCatalogue(*catalogue).empty());
    // A set counts each purchase type once, however many products use it. Four means that the
    // store, gems, ads and gifts all occur.
    std::set<PurchaseType> ways;
    int timed = 0, timeLines = 0;
    for (const IProduct* p : catalogue->GetProducts()) {
        ways.insert(p->purchaseType);
        if (p->packageEventType == PackageEventType::TimeLimit && p->GetTimeLimit() > 0.0f) ++timed;
        // The package test comes first because GetPackageSettings logs an error on other kinds.
        // Each time line adds 1, as the comparison counts as a number.
        if (p->packageType == PackageType::Package)
            for (const auto& line : p->GetPackageSettings()) timeLines += line->featureType == FeatureType::TimeEnergy;
    }
    EXPECT_EQ(ways.size(), 4u);
    EXPECT_GE(timed, 1);
    EXPECT_GE(timeLines, 1);
    // The braces hold pointers, so the lists are looked at in place and not copied.
    for (const auto* group : {&catalogue->ListPackageProducts, &catalogue->ListChestProducts,
                              &catalogue->ListGemProducts, &catalogue->ListEnergyProducts})
        EXPECT_FALSE(group->empty());
}

}  // namespace
}  // namespace kuvo::testing_store
