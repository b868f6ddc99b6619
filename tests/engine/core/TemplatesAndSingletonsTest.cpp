/*
 * Checks how objects are built from named templates and how the singleton components claim, keep
 * and give up their role. A template is a factory registered under a name; Instantiate makes the
 * root, lets the factory fill it, and only then wakes the tree if it is active. Small probe
 * components record what they saw at Awake and how often they were called. The singleton cases add
 * second instances, destroy holders and load scenes, stepping a frame wherever a requested
 * destruction has to be carried out. Templates and singletons are reached through static calls, so
 * the tests take their template names out again when done.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::ExpectLog;
using testing_support::TestScene;

namespace {

// Records, at Awake, whether the tree below it was complete.
struct SeesChildren : Component {
    // Stays at -1 if Awake never ran, which sets that case apart from an Awake that found no
    // children.
    int childrenAtAwake = -1;
    void Awake() override { childrenAtAwake = GetTransform().GetChildCount(); }
};

TEST(Templates, InstantiateBuildsTheWholeTreeBeforeAnyAwake) {
    TestScene scene;
    Templates::Register("Crate", [](GameObject& root) {
        // Added before either child exists, so the 2 it reports below can only come from an Awake
        // held back until the factory had returned.
        root.AddComponent<SeesChildren>();
        root.GetScene().CreateGameObject("Lid", &root.GetTransform());
        root.GetScene().CreateGameObject("Base", &root.GetTransform());
    });
    GameObject& holder = scene.AddObject("Holder");
    GameObject* crate = Instantiate("Crate", &holder.GetTransform());
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetName(), "Crate");
    EXPECT_EQ(crate->GetTransform().GetParent(), &holder.GetTransform());
    EXPECT_EQ(crate->GetComponent<SeesChildren>()->childrenAtAwake, 2);
    EXPECT_NE(crate->GetTransform().Find("Lid"), nullptr);
    Templates::Unregister("Crate");
}

// Counts its lifecycle calls, and at Awake records the scale it was given after being made.
struct CountsCalls : Component {
    int awakes = 0, enables = 0, disables = 0;
    float scaleAtAwake = 0.0f;
    void Awake() override { ++awakes; scaleAtAwake = GetTransform().GetLocalScale().x; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// The third argument of Instantiate decides whether the instance starts active. A tree made
// inactive gets no lifecycle call at all, not even OnDisable, however many frames pass.
TEST(Templates, AnInstanceMadeInactiveWakesOnlyWhenFirstActivated) {
    TestScene scene;
    Templates::Register("Crate", [](GameObject& root) {
        root.AddComponent<CountsCalls>();
        root.GetScene().CreateGameObject("Lid", &root.GetTransform()).AddComponent<CountsCalls>();
    });
    GameObject* crate = Instantiate("Crate", nullptr, false);
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->IsActiveSelf());
    CountsCalls* own = crate->GetComponent<CountsCalls>();
    CountsCalls* lid = crate->GetTransform().Find("Lid")->GetGameObject().GetComponent<CountsCalls>();
    scene.StepFrames(1);
    for (CountsCalls* c : {own, lid}) EXPECT_EQ(c->awakes + c->enables + c->disables, 0);

    // Set between building and activation. Awake then reads 3, which shows that a caller can place
    // an inactive instance before its components start.
    crate->GetTransform().SetLocalScale(3.0f);
    crate->SetActive(true);
    for (CountsCalls* c : {own, lid}) {
        EXPECT_EQ(c->awakes, 1);
        EXPECT_EQ(c->enables, 1);
        EXPECT_EQ(c->disables, 0);
    }
    EXPECT_EQ(own->scaleAtAwake, 3.0f);   // woken as it was placed, not as it was made

    // Made active, as before: awake and enabled at once.
    GameObject* open = Instantiate("Crate");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetComponent<CountsCalls>()->enables, 1);
    Templates::Unregister("Crate");
}

// Built switched off, a tree its factory switches on before it is done wakes once, whole, at the
// batch's end; a switched-off child added later wakes only with its own activation.
TEST(Templates, AnInactiveInstanceSwitchedOnWhileBuildingWakesAtTheEndOfItsBuild) {
    TestScene scene;
    Templates::Register("Crate", [](GameObject& root) {
        root.AddComponent<SeesChildren>();
        root.GetScene().CreateGameObject("Lid", &root.GetTransform()).AddComponent<CountsCalls>();
        // Switched on with the tree half built: Base and Spare are still to come. The count of 3
        // at Awake covers Lid, Base and Spare, so the activation had to wait for the factory to
        // finish. A child that is switched off is counted too.
        root.SetActive(true);
        root.GetScene().CreateGameObject("Base", &root.GetTransform());
        GameObject& spare = root.GetScene().CreateGameObject("Spare", &root.GetTransform());
        // Comes before AddComponent, so the component is never on an active object while the
        // factory runs and has no reason to wake with the rest.
        spare.SetActive(false);
        spare.AddComponent<CountsCalls>();
    });
    GameObject* crate = Instantiate("Crate", nullptr, false);
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->IsActiveSelf());
    EXPECT_EQ(crate->GetComponent<SeesChildren>()->childrenAtAwake, 3);
    CountsCalls* lid = crate->GetTransform().Find("Lid")->GetGameObject().GetComponent<CountsCalls>();
    EXPECT_EQ(lid->awakes, 1);
    EXPECT_EQ(lid->enables, 1);
    GameObject& spare = crate->GetTransform().Find("Spare")->GetGameObject();
    CountsCalls* held = spare.GetComponent<CountsCalls>();
    EXPECT_EQ(held->awakes, 0);
    spare.SetActive(true);
    EXPECT_EQ(held->awakes, 1);
    EXPECT_EQ(held->enables, 1);
    Templates::Unregister("Crate");
}

// Both templates are placed under the same UI parent, so the difference in their roots comes from
// the registration alone: Badge gets a RectTransform, and Crate keeps a plain Transform even
// there.
TEST(Templates, ACanvasTemplateHasACanvasObjectAsItsRoot) {
    TestScene scene;
    Templates::Register("Badge", [](GameObject&) {}, TemplateRoot::CanvasObject);
    Templates::Register("Crate", [](GameObject&) {});
    GameObject& holder = scene.GetScene().CreateUIObject("Holder");
    GameObject* badge = Instantiate("Badge", &holder.GetTransform());
    GameObject* crate = Instantiate("Crate", &holder.GetTransform());
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(crate, nullptr);
    EXPECT_NE(dynamic_cast<RectTransform*>(&badge->GetTransform()), nullptr);
    EXPECT_EQ(dynamic_cast<RectTransform*>(&crate->GetTransform()), nullptr);
    Templates::Unregister("Badge");
    Templates::Unregister("Crate");
}

TEST(Templates, UnknownTemplateLogsAndReturnsNull) {
    TestScene scene;
    // Set up ahead of the call, so it is in place when the error is logged.
    ExpectLog expect(LogLevel::Error, "Can't find template \"Ghost\"");
    EXPECT_EQ(Instantiate("Ghost"), nullptr);
}

// A factory that replaces or removes its own template while it runs finishes the instance it is
// building; the next instance (and a lookup made after any change) sees the change.
TEST(Templates, AFactoryMayReplaceOrRemoveItsOwnTemplateWhileBuilding) {
    TestScene scene;
    auto makeSecond = [](GameObject& root) { root.GetScene().CreateGameObject("Second", &root.GetTransform()); };
    // At 64 characters the string is too long for the in-place buffer of the common standard
    // libraries, so its text lives on the heap and goes when the closure goes. Reading it after
    // the entry was replaced therefore depends on the running factory being kept alive.
    Templates::Register("Crate", [makeSecond, marker = std::string(64, 'x')](GameObject& root) {
        Templates::Register("Crate", makeSecond);
        // Still this factory's own captures, though its entry was replaced a line above.
        root.GetScene().CreateGameObject(marker.substr(0, 5), &root.GetTransform());
    });
    // Built by the old factory to its end, so its child is named after the first five characters
    // of the marker. The next call finds the replacement and gets a child named Second instead.
    GameObject* first = Instantiate("Crate");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetTransform().Find("xxxxx"), nullptr);
    GameObject* second = Instantiate("Crate");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetTransform().Find("Second"), nullptr);

    Templates::Register("Crate", [](GameObject& root) {
        // The entry goes while its own factory is running; the instance is still completed and
        // returned, and only later lookups fail.
        Templates::Unregister("Crate");
        root.GetScene().CreateGameObject("Last", &root.GetTransform());
    });
    GameObject* last = Instantiate("Crate");
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last->GetTransform().Find("Last"), nullptr);
    EXPECT_FALSE(Templates::Has("Crate"));
    ExpectLog expect(LogLevel::Error, "Can't find template \"Crate\"");
    EXPECT_EQ(Instantiate("Crate"), nullptr);
}
// The start-up count belongs to each instance, so a duplicate's can be read as 0. The clean-up
// count is static because it has to be read after the instance is gone; it adds up across tests,
// so compare it with a value taken beforehand.
class Manager : public SceneSingleton<Manager> {
public:
    int awakes = 0;
    inline static int destroys = 0;
protected:
    void OnSingletonAwake() override { ++awakes; }
    void OnSingletonDestroy() override { ++destroys; }
};

// Has no start-up or clean-up of its own; the tests only ask which instance holds the role.
class Keeper : public PersistentSingleton<Keeper> {};

class OnDemand : public LazySceneSingleton<OnDemand> {};

// The duplicate is found out while it is being added, so IsDuplicate is true as soon as
// AddComponent returns. Its object is still there at that point and goes when the frame is
// stepped.
TEST(Singletons, ASecondInstanceDestroysItsOwnObjectAndSkipsItsStartUp) {
    TestScene scene;
    Manager& first = scene.AddObject("First").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    Handle<GameObject> secondObject;
    {
        ExpectLog expect(LogLevel::Warning, "A second Manager");
        Manager& second = scene.AddObject("Second").AddComponent<Manager>();
        EXPECT_TRUE(second.IsDuplicate());
        EXPECT_EQ(second.awakes, 0);
        // The reference to the second instance is no good after the frame step, so its object is
        // followed through a handle.
        secondObject = Handle<GameObject>(second.GetGameObject());
    }
    const int destroysBefore = Manager::destroys;
    scene.StepFrames(1);
    EXPECT_EQ(secondObject, nullptr);
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_EQ(Manager::destroys, destroysBefore) << "the duplicate's clean-up does not run";

    Destroy(&first.GetGameObject());
    scene.StepFrames(1);
    EXPECT_EQ(Manager::Instance(), nullptr) << "a destroyed instance is cleared, never dangling";
    EXPECT_EQ(Manager::destroys, destroysBefore + 1);
}

// The keeper starts below another object and has to be lifted to the root, or it would go with its
// parent when the scene is replaced. Its address is the same after the load, so it is the same
// instance and not a new one.
TEST(Singletons, PersistentSingletonSurvivesSceneLoadsAndSceneSingletonDoesNot) {
    SceneManager::RegisterScene("Next", [](Scene&) {});
    TestScene scene;
    GameObject& holder = scene.AddObject("Holder");
    Keeper& keeper = scene.AddObject("Keeper", &holder.GetTransform()).AddComponent<Keeper>();
    scene.AddObject("Manager").AddComponent<Manager>();
    EXPECT_EQ(keeper.GetTransform().GetParent(), nullptr) << "moved to the root to be kept";
    ASSERT_TRUE(SceneManager::LoadScene("Next"));
    EXPECT_EQ(Keeper::Instance(), &keeper);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(Singletons, AHolderOnItsWayOutKeepsTheRoleUntilItsObjectGoes) {
    TestScene scene;
    Manager& first = scene.AddObject("First").AddComponent<Manager>();
    // Only a request: the holder keeps the role until the frame step carries it out.
    Destroy(&first.GetGameObject());
    EXPECT_EQ(Manager::Instance(), &first) << "still reachable from the OnDestroy of its neighbours";
    scene.StepFrames(1);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(Singletons, PersistentOneKeepsTheRoleAndItsCopiesInLaterScenesDestroyThemselves) {
    // This scene makes its own Keeper each time it is built, so loading it while one is being kept
    // produces a duplicate. The warning is logged inside LoadScene, which is why the log
    // expectation surrounds that call.
    SceneManager::RegisterScene("WithKeeper", [](Scene& next) { next.CreateGameObject("Keeper again").AddComponent<Keeper>(); });
    TestScene scene;
    Keeper& keeper = scene.AddObject("Keeper").AddComponent<Keeper>();
    {
        ExpectLog expect(LogLevel::Warning, "A second Keeper");
        ASSERT_TRUE(SceneManager::LoadScene("WithKeeper"));
    }
    scene.StepFrames(1);
    EXPECT_EQ(Keeper::Instance(), &keeper);
    // Finding nothing shows that the copy is gone, and also that the kept instance is not found
    // through the loaded scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->FindObjectOfType<Keeper>(true), nullptr);
}

TEST(Singletons, LazySingletonIsCreatedOnFirstUse) {
    TestScene scene;
    // No object was made beforehand: asking for the instance creates one, named after its class.
    // The second call returns the same one, so the scene holds a single object at the end.
    OnDemand* made = OnDemand::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().GetName(), "OnDemand");
    EXPECT_EQ(OnDemand::Instance(), made);
    EXPECT_EQ(scene.GetScene().GetObjectCount(), 1);
}

}  // namespace
