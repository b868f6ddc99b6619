/*
 * Runs the pools of game objects from setting to scene. A setting names a pool type and a
 * template; the manager finds the factory for the type, and the factory keeps a pool per setting
 * that builds objects from the template. Spawn hands out an inactive LitePool, the caller
 * activates it, and ReturnToPool parks it for reuse. The factories are built on the manager's
 * first frame, so a test has to step once before it can spawn. The last tests read the pool
 * catalogue, from shipped content and from broken text.
 */
#include "game/core/pool/PoolFactoryManager.h"
#include "tests/support/ExpectLog.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>
#include "SourcePaths.h"

namespace kuvo {
namespace {

// Counts its wake-ups and enables.
struct Wakes : engine::Component {
    // Counted apart, since an object wakes once but is enabled at every activation.
    int awakes = 0, enables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

class PoolTest : public ::testing::Test {
protected:
    // The scene has to be registered before it can be loaded by name. No factory exists yet when
    // this ends: the first Step is left to the tests, so that one of them can spawn too early on
    // purpose.
    void SetUp() override {
        engine::Templates::Register("Spark", [](engine::GameObject&) {});
        engine::Templates::Register("Rock", [](engine::GameObject&) {});
        engine::SceneManager::RegisterScene("PoolScene", [](engine::Scene&) {});
        ASSERT_TRUE(engine::SceneManager::LoadScene("PoolScene"));
        engine::Scene& scene = *engine::SceneManager::GetActiveScene();
        managerObject = &scene.CreateGameObject("PoolFactoryManager");
        managerObject->AddComponent<PoolFactoryManager>();
        spark = MakeSetting<EffectPool>(PoolType::Effect, "Spark");
        rock = MakeSetting<TilePoolSetting>(PoolType::Obstacle, "Rock");
    }
    // Templates are registered globally, so they would stay for the next test if they weren't
    // removed. The scenes go first, while the templates their objects came from are still
    // registered.
    void TearDown() override {
        engine::SceneManager::Shutdown();
        engine::Templates::Unregister("Spark");
        engine::Templates::Unregister("Rock");
    }
    // Kind matters beyond the type field: objects of a TilePoolSetting are made switched off,
    // those of an EffectPool wake as they are made.
    template <typename Kind> static std::shared_ptr<PoolSetting> MakeSetting(PoolType type, std::string prefab) {
        auto s = std::make_shared<Kind>();
        s->type = type;
        s->prefab = std::move(prefab);
        // Copied from the setting, because the parameter was moved from just above.
        s->Name = s->prefab;
        return s;
    }
    // Frames of 20 ms by default, so a lifetime of 0.1 s lasts about five steps.
    void Step(int frames = 1, float dt = 0.02f) { for (int i = 0; i < frames; ++i) engine::Application::Step(dt); }
    // The at call throws for a type without a factory, so use this only after the first Step.
    PoolFactory& Factory(PoolType type) { return *PoolFactoryManager::DictPoolFactory.at(type).Resolve(); }

    engine::GameObject* managerObject = nullptr;
    std::shared_ptr<PoolSetting> spark, rock;
};

TEST_F(PoolTest, StartBuildsOneNamedFactoryPerType) {
    Step();
    // One factory per entry of PoolType, so a new pool type changes this number.
    ASSERT_EQ(PoolFactoryManager::DictPoolFactory.size(), 8u);
    for (const auto& [type, name] : EnumTable<PoolType>::Entries) {
        PoolFactory& factory = Factory(type);
        EXPECT_EQ(factory.GetGameObject().GetName(), "PoolFactory" + std::string(name));
        EXPECT_EQ(factory.GetTransform().GetParent(), &managerObject->GetTransform());
        EXPECT_NE(factory.GetTransform().Find("DespawnParent"), nullptr);
        EXPECT_NE(factory.GetTransform().Find("PoolParent"), nullptr);
        EXPECT_EQ(factory.maxSize, 100);   // from the shipped pool catalogue
    }
}

TEST_F(PoolTest, TakeReleaseAndMaximumAsATable) {
    Step();
    // Lowered from the catalogue's 100 before the first spawn, so that two free objects already
    // fill the pool.
    Factory(PoolType::Effect).maxSize = 2;
    // 's' spawns and activates, 'r' returns the newest lent object.
    struct Case { const char* Steps; int Free; int Destroyed; };
    // In sssrrr the third return finds two objects free already, so it is destroyed: 2 free, 1
    // destroyed.
    const Case cases[] = {{"s", 0, 0}, {"sr", 1, 0}, {"srs", 0, 0}, {"ssrr", 2, 0}, {"sssrrr", 2, 1}};
    for (const Case& c : cases) {
        // Each case starts without a pool, so it can't reuse what the case before left free.
        Factory(PoolType::Effect).DictPools.clear();
        // Handles rather than pointers, because a return beyond the maximum destroys the object
        // and the handle can still be asked whether it is alive.
        std::vector<engine::Handle<LitePool>> lent, returned;
        for (const char* s = c.Steps; *s; ++s) {
            if (*s == 's') {
                LitePool* item = PoolFactoryManager::Spawn(spark);
                ASSERT_NE(item, nullptr);
                EXPECT_FALSE(item->GetGameObject().IsActiveSelf()) << "a spawned object comes back inactive";
                item->GetGameObject().SetActive(true);
                lent.emplace_back(item);
            } else {
                lent.back()->ReturnToPool();
                returned.push_back(lent.back());
                lent.pop_back();
            }
        }
        Step();   // destruction happens at the end of the frame
        PoolFactory::Pool* pool = Factory(PoolType::Effect).GetPoolFor(spark);
        EXPECT_EQ(pool->CountInactive(), c.Free) << c.Steps;
        int destroyed = 0;
        for (const auto& h : returned) destroyed += h.IsAlive() ? 0 : 1;
        EXPECT_EQ(destroyed, c.Destroyed) << c.Steps;
    }
}

TEST_F(PoolTest, AReturnedObjectIsReusedAndParentsAreKept) {
    Step();
    engine::GameObject& holder = engine::SceneManager::GetActiveScene()->CreateGameObject("EffectHolder");
    // A parent given by the caller is used as it is; without one the object goes below the
    // factory's PoolParent. A return moves it to DespawnParent, whatever parent it was lent under.
    LitePool* first = PoolFactoryManager::Spawn(spark, &holder.GetTransform(), true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().GetParent(), &holder.GetTransform());
    EXPECT_EQ(first->GetGameObject().GetName(), "Spark");
    first->GetGameObject().SetActive(true);
    first->ReturnToPool();
    EXPECT_EQ(first->GetTransform().GetParent(), Factory(PoolType::Effect).DespawnParent.Resolve());
    EXPECT_FALSE(first->GetGameObject().IsActiveSelf());
    // The only free object is handed out again, so this is the same pointer with a new parent and
    // position.
    LitePool* second = PoolFactoryManager::Spawn(spark, glm::vec3(1.0f, 2.0f, 3.0f), false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->GetTransform().GetParent(), Factory(PoolType::Effect).PoolParent.Resolve());
    EXPECT_FLOAT_EQ(second->GetTransform().GetPosition().y, 2.0f);
    // Nothing is free now, so a new object has to be made, and the null parent falls back to
    // PoolParent.
    LitePool* third = PoolFactoryManager::Spawn(spark, nullptr, true);
    EXPECT_NE(third, first);
    EXPECT_EQ(third->GetTransform().GetParent(), Factory(PoolType::Effect).PoolParent.Resolve());
}

TEST_F(PoolTest, ASecondReturnOnlyParksTheObject) {
    Step();
    LitePool* item = PoolFactoryManager::Spawn(spark);
    item->GetGameObject().SetActive(true);
    item->ReturnToPool();
    testing_support::ExpectLog log;
    item->ReturnToPool();
    EXPECT_EQ(Factory(PoolType::Effect).GetPoolFor(spark)->CountInactive(), 1);
    // ObjectPool logs an error when it refuses a double release; a second ReturnToPool stays
    // silent and leaves the free count at 1.
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(PoolTest, AnObjectReturnedBeforeItWasActivatedIsReused) {
    Step();
    LitePool* item = PoolFactoryManager::Spawn(spark);
    // The object was inactive the whole time, so a return that relied on its being switched off
    // would lose it.
    item->ReturnToPool();   // the caller never activated it
    EXPECT_EQ(Factory(PoolType::Effect).GetPoolFor(spark)->CountInactive(), 1);
    EXPECT_EQ(PoolFactoryManager::Spawn(spark), item);
}

// A map piece (a tile pool's) is made switched off and wakes when placed; an effect wakes when
// it is made, as its Awake reads how it was authored.
TEST_F(PoolTest, MapPiecesWakeWhenPlacedAndEffectsWhenMade) {
    // Registering the name again replaces the empty template from SetUp. It has to happen before
    // the first spawn, which builds the object from it.
    engine::Templates::Register("Spark", [](engine::GameObject& root) { root.AddComponent<Wakes>(); });
    engine::Templates::Register("Rock", [](engine::GameObject& root) { root.AddComponent<Wakes>(); });
    Step();
    LitePool* piece = PoolFactoryManager::Spawn(rock);
    LitePool* effect = PoolFactoryManager::Spawn(spark);
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(effect, nullptr);
    const Wakes& pieceWakes = *piece->GetGameObject().GetComponent<Wakes>();
    const Wakes& effectWakes = *effect->GetGameObject().GetComponent<Wakes>();
    EXPECT_FALSE(piece->GetGameObject().IsActiveSelf());
    // Neither counter can be negative, so a sum of 0 means that neither Awake nor OnEnable has
    // run.
    EXPECT_EQ(pieceWakes.awakes + pieceWakes.enables, 0);
    EXPECT_EQ(effectWakes.awakes, 1);
    piece->GetGameObject().SetActive(true);
    EXPECT_EQ(pieceWakes.awakes, 1);
    EXPECT_EQ(pieceWakes.enables, 1);
    EXPECT_EQ(piece->GetGameObject().GetName(), "Rock");
}

TEST_F(PoolTest, AutoHideReturnsTheObjectAfterItsLifetime) {
    Step();
    spark->AutoHide = true;
    spark->Lifetime = 0.1f;
    LitePool* keep = PoolFactoryManager::Spawn(spark);
    LitePool* hidden = PoolFactoryManager::Spawn(spark);
    keep->GetGameObject().SetActive(true);
    hidden->GetGameObject().SetActive(true);
    // Two steps are 0.04 s, short of the 0.1 s lifetime; the ten below bring it to 0.24 s, well
    // past it.
    Step(2);
    hidden->GetGameObject().SetActive(false);   // its owner hides it before the time is up
    Step(10);
    EXPECT_FALSE(keep->IsLent());
    EXPECT_FALSE(keep->GetGameObject().IsActiveSelf());
    // Auto-hide passes over an object that its owner has already switched off. It stays lent, so
    // the owner still has to return it, and the one free object is keep.
    EXPECT_TRUE(hidden->IsLent());
    EXPECT_EQ(Factory(PoolType::Effect).GetPoolFor(spark)->CountInactive(), 1);
}

TEST_F(PoolTest, ClearObstaclesReleasesTheActiveOnesBelowTheFactory) {
    Step();
    LitePool* a = PoolFactoryManager::Spawn(rock);
    LitePool* b = PoolFactoryManager::Spawn(rock);
    LitePool* c = PoolFactoryManager::Spawn(rock);
    for (LitePool* item : {a, b, c}) item->GetGameObject().SetActive(true);
    // Already free when the obstacles are cleared, so it must not be released again. The two free
    // ones at the end are this one and a.
    c->ReturnToPool();
    engine::GameObject& elsewhere = engine::SceneManager::GetActiveScene()->CreateGameObject("Map");
    b->GetTransform().SetParent(&elsewhere.GetTransform(), true);
    PoolFactoryManager::ClearObstacles();
    EXPECT_FALSE(a->IsLent());
    EXPECT_TRUE(b->IsLent());   // lent under another parent: not below the factory
    EXPECT_EQ(Factory(PoolType::Obstacle).GetPoolFor(rock)->CountInactive(), 2);
}

TEST_F(PoolTest, SpawningBeforeTheManagerStartedLogsAndGivesNothing) {
    testing_support::ExpectLog log;
    EXPECT_EQ(PoolFactoryManager::Spawn(spark), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find PoolFactory with id: Effect"));
    auto broken = MakeSetting<EffectPool>(PoolType::Effect, "");
    // The factories exist from here on, so the two spawns below fail because of their settings
    // alone.
    Step();
    EXPECT_EQ(PoolFactoryManager::Spawn(broken), nullptr);
    auto unknown = MakeSetting<EffectPool>(PoolType::Effect, "NoSuchTemplate");
    EXPECT_EQ(PoolFactoryManager::Spawn(unknown), nullptr);
}

}  // namespace
}  // namespace kuvo

namespace kuvo {
namespace {

TEST(PoolCatalogue, ReadsTheShippedSettingsByKind) {
    // Reads the game's real content, so an edit to the shipped catalogue can change what this test
    // sees.
    const PoolCatalogue catalogue = PoolCatalogue::Load(GAME_CONTENT_DIR);
    EXPECT_TRUE(catalogue.CheckPool);
    EXPECT_EQ(catalogue.Capacity, 10);
    EXPECT_EQ(catalogue.maxSize, 100);
    const std::shared_ptr<PoolSetting> eat = catalogue.Find("EatEffect");
    ASSERT_NE(eat, nullptr);
    // The cast succeeds only if the entry was built as that class, which its $type selects.
    EXPECT_NE(dynamic_cast<EffectPool*>(eat.get()), nullptr);
    EXPECT_EQ(eat->type, PoolType::Effect);
    EXPECT_TRUE(eat->AutoHide);
    EXPECT_NE(dynamic_cast<UIItemPool*>(catalogue.Find("TargetIcon").get()), nullptr);
    // Opened after the lookups that succeed, so the single message belongs to the unknown id.
    testing_support::ExpectLog log(engine::LogLevel::Error, "Can't find PoolSetting with id: Sparkle");
    EXPECT_EQ(catalogue.Find("Sparkle"), nullptr);
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(PoolCatalogue, ABrokenFileGivesTheDefaultsAndAnError) {
    AssetReader reader("pools.json");
    // Three problems: maxSize is not a number and keeps its default of 100, Bucket is no known
    // kind and its entry is dropped, and Ghost is no pool type, though its entry is kept.
    auto doc = reader.ParseText(R"({"factory": {"maxSize": "lots"}, "Settings": [{"$type": "Bucket"}, {"$type": "EffectPool", "type": "Ghost"}]})");
    ASSERT_TRUE(doc);
    const PoolCatalogue catalogue = PoolCatalogue::Read(*doc, reader);
    EXPECT_EQ(catalogue.maxSize, 100);
    EXPECT_EQ(catalogue.Settings.size(), 1u);
    EXPECT_EQ(reader.GetProblems().size(), 3u);
}

}  // namespace
}  // namespace kuvo
