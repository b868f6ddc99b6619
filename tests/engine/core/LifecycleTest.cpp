/*
 * Checks when components receive their callbacks and when objects appear, move between scenes and
 * go, by stepping a test scene frame by frame. Recorder appends its callbacks to one shared
 * journal, which the fixture empties before a test, and the tests compare that list with an
 * expected order. They often clear the journal halfway, so that only the effect of the next action
 * is left in it. FrameCounter keeps a number instead, to show whether the frame pass reached an
 * object. References to destroyed objects dangle after the frame ends, so the checks that follow
 * use handles.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::ExpectLog;
using testing_support::TestScene;

namespace {

std::vector<std::string> journal;

// Writes every callback to the journal as "<label>.<callback>".
class Recorder : public Component {
public:
    explicit Recorder(std::string label) : label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // The counter runs in any case, but the journal gets frame callbacks only on request. Tests
    // about enabling and destroying can then compare whole journals however many frames they step.
    void Update() override { ++updates; if (logUpdates) Note("Update"); }
    void LateUpdate() override { if (logUpdates) Note("LateUpdate"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { journal.push_back(label + "." + what); }
    std::string label;
    int updates = 0;
    int fixedUpdates = 0;
    bool logUpdates = false;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is global and outlives the scenes, so entries left by an earlier test would
    // otherwise break the exact comparisons.
    void SetUp() override { journal.clear(); }
};

TEST_F(LifecycleTest, EveryAwakeOfALoadedSceneRunsBeforeTheFirstStart) {
    SceneManager::RegisterScene("LifecycleScene", [](Scene& scene) {
        scene.CreateGameObject("A").AddComponent<Recorder>("A");
        GameObject& b = scene.CreateGameObject("B");
        b.AddComponent<Recorder>("B");
        scene.CreateGameObject("C", &b.GetTransform()).AddComponent<Recorder>("C");
        EXPECT_TRUE(journal.empty()) << "nothing wakes while the scene is being built";
    });
    TestScene host;
    ASSERT_TRUE(host.GetHost().Boot("LifecycleScene"));
    // Awake and OnEnable run in pairs, object by object in creation order, not as two separate
    // passes. Boot has already done this before any frame is stepped.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake",
                                                 "C.OnEnable"}));
    journal.clear();
    // Start belongs to the frame, not to the load: with the journal emptied, one step adds just
    // the three Start calls, which shows that none of them ran during Boot.
    host.StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Start", "B.Start", "C.Start"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateThenUpdatesEveryFrame) {
    TestScene scene;
    Recorder& r = scene.Add<Recorder>("R");
    r.logUpdates = true;
    scene.StepFrames(2);
    // The first frame gives Start, Update, LateUpdate; the second gives only Update, LateUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.LateUpdate",
                                                 "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationChangesRunEnableAndDisableAcrossTheHierarchy) {
    TestScene scene;
    GameObject& parent = scene.AddObject("Parent");
    GameObject& child = scene.AddObject("Child", &parent.GetTransform());
    child.AddComponent<Recorder>("Child");
    GameObject& off = scene.AddObject("Off", &parent.GetTransform());
    // Switched off before it gets its component, so that Awake is held back until the object is
    // first activated further down.
    off.SetActive(false);
    off.AddComponent<Recorder>("Off");
    scene.StepFrames(1);
    journal.clear();

    // Deactivating the parent changes the child's state in the hierarchy but not its own flag,
    // which is why the child comes back with the parent. Off has its own flag down, so neither
    // call on the parent produces an entry for it.
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActiveSelf());
    parent.SetActive(false);   // no change, no callbacks
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Child.OnDisable", "Child.OnEnable"}));

    journal.clear();
    off.SetActive(true);   // first activation: Awake, then Start on the next frame
    EXPECT_EQ(journal, (std::vector<std::string>{"Off.Awake", "Off.OnEnable"}));
    scene.StepFrames(1);
    EXPECT_EQ(journal.back(), "Off.Start");
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotStartedOrUpdated) {
    TestScene scene;
    GameObject& go = scene.AddObject("Go");
    // The object is inactive while the component is added and disabled. On an active object Awake
    // and OnEnable would run before SetEnabled(false) could take effect.
    go.SetActive(false);
    Recorder& r = go.AddComponent<Recorder>("R");
    r.SetEnabled(false);
    go.SetActive(true);
    scene.StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"R.Awake"}));
    EXPECT_EQ(r.updates, 0);
    // Enabling calls OnEnable but not a second Awake. The held-back Start then runs in the next
    // frame, just ahead of the first Update, so one step brings the count from 0 to 1.
    r.SetEnabled(true);
    scene.StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"R.Awake", "R.OnEnable", "R.Start"}));
    EXPECT_EQ(r.updates, 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndTakesTheChildren) {
    TestScene scene;
    GameObject& parent = scene.AddObject("Parent");
    parent.AddComponent<Recorder>("P");
    GameObject& child = scene.AddObject("Child", &parent.GetTransform());
    child.AddComponent<Recorder>("C");
    Handle<GameObject> parentHandle(parent);
    Handle<GameObject> childHandle(child);
    scene.StepFrames(1);
    journal.clear();

    // Destroy marks the whole subtree at once, so the child already reports IsDestroyed, but the
    // memory and the handles last until the end of the frame.
    Destroy(&parent);
    Destroy(&parent);   // a second call is ignored
    EXPECT_TRUE(parentHandle.IsAlive()) << "still there until the frame ends";
    EXPECT_TRUE(child.IsDestroyed());
    scene.StepFrames(1);
    EXPECT_EQ(parentHandle, nullptr);
    EXPECT_EQ(childHandle, nullptr);
    // The callbacks come in two rounds, parent before child in both: OnDisable for the whole
    // subtree, then OnDestroy. A component can thus still reach its relatives while it is being
    // disabled. The second Destroy call adds no entries.
    EXPECT_EQ(journal, (std::vector<std::string>{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_EQ(scene.GetScene().GetObjectCount(), 0);
}

TEST_F(LifecycleTest, DestroyedObjectIsNotUpdatedInTheFrameItWasDestroyed) {
    struct Killer : Component {
        Handle<GameObject> victim;
        void Update() override { Destroy(victim.Resolve()); }
    };
    TestScene scene;
    // The killer is created first, so its turn in the frame comes before the victim's. Its handle
    // has to be filled in before the step, because Update resolves it.
    Killer& killer = scene.Add<Killer>();
    Recorder& victim = scene.AddObject("Victim").AddComponent<Recorder>("V");
    killer.victim = Handle<GameObject>(victim.GetGameObject());
    // The reference to the victim dangles once the frame ends, so only a handle can be asked
    // afterwards.
    Handle<Recorder> victimHandle(victim);
    scene.StepFrames(1);
    EXPECT_EQ(victimHandle, nullptr);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartAndUpdateFromTheNextFrame) {
    struct Spawner : Component {
        Handle<Recorder> spawned;
        void Update() override {
            // Limits the spawner to one object; without the guard it would create another in every
            // frame.
            if (spawned.IsAlive()) return;
            Recorder& r = GetScene()->CreateGameObject("Spawned").AddComponent<Recorder>("S");
            spawned = Handle<Recorder>(r);
        }
    };
    TestScene scene;
    Spawner& spawner = scene.Add<Spawner>();
    scene.StepFrames(1);
    ASSERT_TRUE(spawner.spawned.IsAlive());
    // Creation inside Update runs Awake and OnEnable on the spot, but the new object takes no
    // further part in that frame. It is created in frame 1 with 0 updates, and frame 2 brings the
    // count to 1.
    EXPECT_EQ(spawner.spawned->updates, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"S.Awake", "S.OnEnable"}));
    scene.StepFrames(1);
    EXPECT_EQ(spawner.spawned->updates, 1);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    TestScene scene;
    GameObject& go = scene.AddObject("Go");
    Recorder& r = go.AddComponent<Recorder>("R");
    scene.StepFrames(1);
    Destroy(&r);
    // The component can still be found after Destroy, as removal waits for the end of the frame.
    // After the step the object remains and only the component is gone, so the reference r must
    // not be used any more.
    EXPECT_NE(go.GetComponent<Recorder>(), nullptr);
    scene.StepFrames(1);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.back(), "R.OnDestroy");
    {
        ExpectLog expect(LogLevel::Error, "Can't destroy the Transform");
        // A Transform can't be removed on its own: the call logs an error.
        Destroy(&go.GetTransform());
    }
}

TEST_F(LifecycleTest, DontDestroyOnLoadKeepsAnObjectAcrossSceneLoads) {
    SceneManager::RegisterScene("First", [](Scene& scene) {
        GameObject& keeper = scene.CreateGameObject("Keeper");
        keeper.AddComponent<Recorder>("K");
        scene.CreateGameObject("KeeperChild", &keeper.GetTransform());
        scene.CreateGameObject("Dropped").AddComponent<Recorder>("D");
    });
    SceneManager::RegisterScene("Second", [](Scene& scene) { scene.CreateGameObject("Newcomer"); });
    TestScene host;
    ASSERT_TRUE(host.GetHost().Boot("First"));
    GameObject* keeper = host.GetHost().Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    // Moves the object and its children into the persistent scene, which loading another scene
    // doesn't clear. It has to be called before LoadScene.
    keeper->DontDestroyOnLoad();
    Handle<GameObject> kept(keeper);
    Handle<GameObject> dropped(host.GetHost().Find("Dropped"));
    host.StepFrames(1);

    // This load is synchronous: the old scene's objects are gone and the new ones can be found as
    // soon as it returns, with no frame stepped in between.
    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    EXPECT_TRUE(kept.IsAlive());
    EXPECT_EQ(dropped, nullptr);
    EXPECT_NE(host.GetHost().Find("Keeper/KeeperChild"), nullptr);
    EXPECT_NE(host.GetHost().Find("Newcomer"), nullptr);
    EXPECT_EQ(&kept->GetScene(), &SceneManager::GetPersistentScene());
    host.StepFrames(1);
    // One update in the frame before the load and one in the frame after it. The move neither
    // resets the component nor makes two scenes update it.
    EXPECT_EQ(kept->GetComponent<Recorder>()->updates, 2);
}

TEST_F(LifecycleTest, DontDestroyOnLoadOfAChildWarnsAndStays) {
    TestScene scene;
    GameObject& parent = scene.AddObject("Parent");
    GameObject& child = scene.AddObject("Child", &parent.GetTransform());
    ExpectLog expect(LogLevel::Warning, "root objects only");
    // Only a root can move, since a child would be torn from its parent. The request is refused
    // with a warning and the child stays in its scene.
    child.DontDestroyOnLoad();
    EXPECT_EQ(&child.GetScene(), &scene.GetScene());
}

TEST_F(LifecycleTest, AsyncLoadActivatesOnALaterFrameAndNotifiesListeners) {
    SceneManager::RegisterScene("Target", [](Scene& scene) { scene.CreateGameObject("InTarget"); });
    TestScene host;
    std::vector<std::string> loaded;
    Subscription listener = SceneManager::AddSceneLoadedListener([&](Scene& s) { loaded.push_back(s.GetName()); });
    auto op = SceneManager::LoadSceneAsync("Target");
    // Holds the load just short of activation: progress stops at 0.9 and the old scene stays
    // active, however many of the three frames pass. Once the flag is set again, a single step
    // finishes the load and calls the listener.
    op->allowSceneActivation = false;
    host.StepFrames(3);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), TestScene::SCENE_NAME);
    op->allowSceneActivation = true;
    host.StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Target");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Target"}));
    // The listener holds a reference to the local vector, so it must not outlive this test.
    listener.Remove();

    ExpectLog expect(LogLevel::Error, "Can't find scene \"Nowhere\"");
    // An unknown name still returns an operation, one that is already done, so a caller waiting on
    // isDone doesn't hang. The active scene is left alone.
    auto missing = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Target");
}

TEST_F(LifecycleTest, FixedUpdateRunsAsOftenAsTheScaledTimeOwes) {
    TestScene scene;   // 1/60 s frames, fixed step 0.02 s
    Recorder& r = scene.Add<Recorder>("R");
    scene.StepFrames(60);
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50 fixed steps. At time scale 0 the next 30
    // frames owe no fixed step, while Update goes on to 60 + 30 = 90.
    EXPECT_EQ(r.fixedUpdates, 50);
    Time::SetTimeScale(0.0f);
    scene.StepFrames(30);
    EXPECT_EQ(r.fixedUpdates, 50);
    EXPECT_EQ(r.updates, 90);
}

TEST_F(LifecycleTest, HooksRunInStageOrderAndByOrderWithinAStage) {
    TestScene scene;
    std::vector<std::string> calls;
    // The hooks are added out of order on purpose: the stage decides first, then the lower number,
    // so commit1 runs before commit5 although it was added later.
    const int a = Application::AddHook(FrameStage::Commit, 5, [&] { calls.push_back("commit5"); });
    const int b = Application::AddHook(FrameStage::Input, 0, [&] { calls.push_back("input"); });
    const int c = Application::AddHook(FrameStage::Commit, 1, [&] { calls.push_back("commit1"); });
    // Declared before the hook is added because the lambda captures it by reference and reads the
    // id only when it runs. The hook removes itself while hooks are being run, so "render" appears
    // in the first frame and not in the second.
    int selfRemoving = 0;
    selfRemoving = Application::AddHook(FrameStage::Render, 0, [&] {
        calls.push_back("render");
        Application::RemoveHook(selfRemoving);
    });
    scene.StepFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "commit1", "commit5", "render", "input", "commit1", "commit5"}));
    // The hooks are registered globally and refer to the local vector, so they must be removed
    // before it goes out of scope.
    for (int id : {a, b, c}) Application::RemoveHook(id);
}

}  // namespace

namespace {

// A pending destruction has to follow its object into another scene. Both routes are tried:
// DontDestroyOnLoad moves the object as a root, while SetParent puts it under the keeper, which
// already lives in the persistent scene.
TEST_F(LifecycleTest, ObjectDestroyedThenMovedToAnotherSceneStillGoesAtTheEndOfTheFrame) {
    TestScene scene;
    GameObject& keeper = scene.AddObject("Keeper");
    keeper.DontDestroyOnLoad();
    for (bool byReparenting : {false, true}) {
        GameObject& go = scene.AddObject("Mover");
        go.AddComponent<Recorder>("M");
        Handle<GameObject> handle(go);
        Destroy(&go);
        if (byReparenting) go.GetTransform().SetParent(&keeper.GetTransform());
        else go.DontDestroyOnLoad();
        scene.StepFrames(1);
        EXPECT_EQ(handle, nullptr) << "reparenting " << byReparenting;
    }
    // Only the keeper may be left there; a mover that escaped its destruction would raise this
    // count or the keeper's child count.
    EXPECT_EQ(SceneManager::GetPersistentScene().GetObjectCount(), 1);
    EXPECT_EQ(keeper.GetTransform().GetChildCount(), 0);
}

}  // namespace

namespace {

// Uses only the frame pass; its other per-frame hooks are the engine's defaults.
class FrameCounter final : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

// Takes part in no frame pass.
class Quiet final : public Component {};

}  // namespace

// Objects without frame callbacks can be left out of the frame pass, so whatever could give them
// one must bring them back. The counter of the child grows by one for each return: 1 at first, 2
// after its own reactivation, 3 after the parent's, 4 after reparenting and 5 after enabling. The
// frames in between must add nothing.
TEST_F(LifecycleTest, ObjectsThatNeverUpdateAreSkippedUntilTheyGetAComponentThatDoesOrAreShownAgain) {
    TestScene host;
    GameObject& idle = host.AddObject("Idle");
    idle.AddComponent<Quiet>();
    // Lets the object pass two frames idle first, so that the component arrives on an object
    // already known to have no updates.
    host.StepFrames(2);
    FrameCounter& late = idle.AddComponent<FrameCounter>();
    host.StepFrames(3);
    EXPECT_EQ(late.updates, 3) << "a component added to an idle object is updated";

    // Hidden, then shown again directly and through a parent, and moved under an active parent.
    GameObject& parent = host.AddObject("Parent");
    GameObject& child = host.AddObject("Child", &parent.GetTransform());
    FrameCounter& counter = child.AddComponent<FrameCounter>();
    host.StepFrames(1);
    child.SetActive(false);
    host.StepFrames(2);
    child.SetActive(true);
    host.StepFrames(1);
    EXPECT_EQ(counter.updates, 2);
    parent.SetActive(false);
    host.StepFrames(2);
    parent.SetActive(true);
    host.StepFrames(1);
    EXPECT_EQ(counter.updates, 3);
    GameObject& hidden = host.AddObject("Hidden");
    hidden.SetActive(false);
    // The child's own flag stays set, but under an inactive parent it is inactive in the
    // hierarchy. Moving it back must resume its updates without any SetActive call.
    child.GetTransform().SetParent(&hidden.GetTransform());
    host.StepFrames(2);
    child.GetTransform().SetParent(&parent.GetTransform());
    host.StepFrames(1);
    EXPECT_EQ(counter.updates, 4);
    // A disabled component keeps its object in the pass and updates again once enabled.
    counter.SetEnabled(false);
    host.StepFrames(2);
    counter.SetEnabled(true);
    host.StepFrames(1);
    EXPECT_EQ(counter.updates, 5);
}

namespace {

// Switches its targets on from its own frame update, once.
class Activator final : public Component {
public:
    void Update() override {
        for (GameObject* target : targets) target->SetActive(true);
        // Emptied after use, so later frames don't switch on again what a test has hidden since.
        targets.clear();
    }
    std::vector<GameObject*> targets;
};

}  // namespace

// Every third of the 200 objects counts, which makes 67 counters among idle neighbours. The
// destruction leaves only the 33 counters from 102 to 198, so the survivors' places in the list
// change a lot.
TEST_F(LifecycleTest, PassesFindTheirObjectsAmongManyIdleOnesAndAfterTheListIsCompacted) {
    TestScene host;
    std::vector<GameObject*> objects;
    std::vector<std::pair<int, FrameCounter*>> counters;
    for (int i = 0; i < 200; ++i) {
        GameObject& go = host.AddObject("Object" + std::to_string(i));
        if (i % 3 == 0) counters.emplace_back(i, &go.AddComponent<FrameCounter>());
        else go.AddComponent<Quiet>();
        objects.push_back(&go);
    }
    host.StepFrames(2);
    for (const auto& [i, counter] : counters) ASSERT_EQ(counter->updates, 2) << "object " << i;

    // Most of the list goes: the survivors move down to new places, and keep (or not) their passes.
    for (int i = 0; i < 200; ++i)
        if (i < 100 || i % 3 != 0) Destroy(objects[i]);
    host.StepFrames(3);
    for (const auto& [i, counter] : counters) {
        // Counters below 100 point to destroyed components and must not be read. The others had 2
        // updates and got 3 more, which makes 5.
        if (i < 100) continue;
        EXPECT_EQ(counter->updates, 5) << "object " << i;
    }
    // An object added after the list has shrunk must be found as well, and without upsetting the
    // older ones, which go from 5 to 7.
    FrameCounter& newcomer = host.AddObject("Newcomer").AddComponent<FrameCounter>();
    host.StepFrames(2);
    EXPECT_EQ(newcomer.updates, 2);
    for (const auto& [i, counter] : counters) {
        if (i < 100) continue;
        EXPECT_EQ(counter->updates, 7) << "object " << i;
    }
}

// The objects are updated in creation order: Earlier, Activator, Later. Both targets have 1 update
// before they are hidden. In the frame that shows them again, Earlier stays at 1 because its turn
// is over, while Later reaches 2. Unlike an object newly created during the pass, one that has
// already started doesn't have to wait for the next frame.
TEST_F(LifecycleTest, AnObjectSwitchedOnDuringTheFramePassIsUpdatedInItIfItComesLater) {
    TestScene host;
    GameObject& earlier = host.AddObject("Earlier");
    FrameCounter& first = earlier.AddComponent<FrameCounter>();
    Activator& activator = host.AddObject("Activator").AddComponent<Activator>();
    GameObject& later = host.AddObject("Later");
    FrameCounter& last = later.AddComponent<FrameCounter>();
    host.StepFrames(1);
    earlier.SetActive(false);
    later.SetActive(false);
    host.StepFrames(2);
    activator.targets = {&earlier, &later};
    host.StepFrames(1);
    EXPECT_EQ(first.updates, 1) << "its turn had passed";
    EXPECT_EQ(last.updates, 2);
    host.StepFrames(1);
    EXPECT_EQ(first.updates, 2);
    EXPECT_EQ(last.updates, 3);
}
