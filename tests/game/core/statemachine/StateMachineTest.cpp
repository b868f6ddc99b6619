/*
 * Drives StateMachine with probe states and conditions that write to a shared log, then compares
 * the order of the calls. Update asks the any-transitions first and the current state's own ones
 * after them, takes the first that holds, and then updates whichever state is current. States are
 * told apart by class and not by object, which is why Probe is a template: each number makes a
 * class of its own. Conditions based on events hold a flag that the machine clears when it takes a
 * transition.
 */
#include "game/core/statemachine/StateMachine.h"
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kuvo {
namespace {

using Log = std::vector<std::string>;

// Writes each hook it receives into a shared log as "<name>.<hook>".
template <int Kind> class Probe : public IState {
public:
    Probe(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void OnEnter() override { log.push_back(name + ".enter"); }
    void Update() override { log.push_back(name + ".update"); }
    void FixedUpdate() override { log.push_back(name + ".fixed"); }
    void OnExit() override { log.push_back(name + ".exit"); }

private:
    // A reference, so that all probes write to one list and the order across states can be seen.
    Log& log;
    std::string name;
};
using A = Probe<0>;
using B = Probe<1>;
using C = Probe<2>;

// A condition that records being asked.
std::function<bool()> Asked(Log& log, std::string name, const bool& answer) {
    // The answer is captured by reference, so a test can flip its bool later and the machine sees
    // the new value. The name is a parameter that ends with this call, so it is copied.
    return [&log, name, &answer] {
        log.push_back(name + "?");
        return answer;
    };
}

TEST(StateMachine, AnyTransitionsComeFirstAndTheFirstTrueConditionEndsTheCheck) {
    Log log;
    auto a = std::make_shared<A>(log, "a");
    auto b = std::make_shared<B>(log, "b");
    auto c = std::make_shared<C>(log, "c");
    // a->c would hold if it were asked, so its absence from the log shows that the check stopped
    // at a->b.
    bool toB = true, anyToC = false, anyToB = false, later = true;
    StateMachine machine;
    machine.AddTransition(a, b, Asked(log, "a->b", toB));
    machine.AddTransition(a, c, Asked(log, "a->c", later));
    machine.AddAnyTransition(c, Asked(log, "any->c", anyToC));
    machine.AddAnyTransition(b, std::make_shared<FuncPredicate>(Asked(log, "any->b", anyToB)));
    machine.SetState(a);
    // Drops the "a.enter" written by SetState.
    log.clear();

    machine.Update();  // no any-transition holds: a's own first one wins, a->c is never asked
    EXPECT_EQ(log, (Log{"any->c?", "any->b?", "a->b?", "a.exit", "b.enter", "b.update"}));

    log.clear();
    anyToC = anyToB = true;  // both hold: the one added first wins
    machine.Update();
    // The state b has no transitions of its own; it is left because any-transitions apply in
    // whatever state is current.
    EXPECT_EQ(log, (Log{"any->c?", "b.exit", "c.enter", "c.update"}));
}

TEST(StateMachine, TickOrderOfEnteringLeavingAndStaying) {
    Log log;
    auto a = std::make_shared<A>(log, "a");
    auto b = std::make_shared<B>(log, "b");
    bool go = false;
    StateMachine machine;
    EXPECT_EQ(machine.CurrentState(), nullptr);
    machine.Update();  // before SetState nothing runs
    machine.FixedUpdate();
    machine.AddTransition(a, b, [&go] { return go; });
    machine.SetState(a);
    EXPECT_EQ(log, (Log{"a.enter"}));  // SetState calls no OnExit anywhere

    machine.Update();
    machine.FixedUpdate();
    go = true;
    // The change happens inside this Update, so b is entered and updated in the same tick and a
    // gets no further update.
    machine.Update();
    machine.FixedUpdate();
    EXPECT_EQ(log, (Log{"a.enter", "a.update", "a.fixed", "a.exit", "b.enter", "b.update", "b.fixed"}));
    EXPECT_EQ(machine.CurrentState(), b.get());
}

TEST(StateMachine, ATransitionToTheCurrentStatePinsItWithoutExitOrEnter) {
    Log log;
    engine::Event<> hit;
    auto a = std::make_shared<A>(log, "a");
    auto b = std::make_shared<B>(log, "b");
    bool pin = true, leave = true;
    auto action = std::make_shared<ActionPredicate>(hit);
    StateMachine machine;
    // While pin is true this transition wins each check. Its target is already current, so nothing
    // is exited or entered, but the check still ends before a->b is asked.
    machine.AddAnyTransition(a, [&pin] { return pin; });
    machine.AddTransition(a, b, Asked(log, "a->b", leave));
    machine.AddTransition(b, a, action);  // an action condition of another node
    machine.SetState(a);
    log.clear();

    // Raises the flag of b->a although b isn't current. The flag has to be down afterwards even
    // though that condition was never asked.
    hit.Invoke();
    machine.Update();
    machine.Update();
    EXPECT_EQ(log, (Log{"a.update", "a.update"}));  // never asked a->b, never left
    EXPECT_FALSE(action->IsRaised()) << "taking the pinning transition clears every action flag";

    pin = false;
    machine.Update();
    EXPECT_EQ(log.back(), "b.update");
}

TEST(StateMachine, ActionConditionsCountEachRaiseOnceAndOnlyTheirOwnTypeIsCleared) {
    Log log;
    engine::Event<> first, second;
    auto a = std::make_shared<A>(log, "a");
    auto b = std::make_shared<B>(log, "b");
    auto c = std::make_shared<C>(log, "c");
    // Both objects are ActionPredicates, but the second is handed over as an IPredicate. The
    // pointer type decides whether the machine clears the flag.
    auto exact = std::make_shared<ActionPredicate>(first);
    std::shared_ptr<IPredicate> widened = std::make_shared<ActionPredicate>(second);
    StateMachine machine;
    machine.AddTransition(a, b, exact);
    machine.AddTransition(b, a, exact);
    machine.AddTransition(c, a, widened);
    machine.SetState(a);

    first.Invoke();
    first.Invoke();  // twice before the next check: one transition
    machine.Update();
    // The first Update takes a->b and lowers the flag. The same predicate guards b->a, so a flag
    // left up, or a second raise counted separately, would send the machine back to a here.
    machine.Update();
    EXPECT_EQ(machine.CurrentState(), b.get());

    // Raised while b is current, so c->a isn't asked and the flag can only fall through the
    // clearing.
    second.Invoke();
    first.Invoke();
    machine.Update();  // b -> a clears action flags held as ActionPredicate only
    EXPECT_EQ(machine.CurrentState(), a.get());
    EXPECT_TRUE(widened->Evaluate()) << "a predicate held as IPredicate keeps its flag";
}

TEST(StateMachine, ASecondStateOfAClassStandsForTheFirst) {
    Log log;
    auto a = std::make_shared<A>(log, "a");
    auto first = std::make_shared<B>(log, "b1");
    auto second = std::make_shared<B>(log, "b2");
    StateMachine machine;
    machine.AddTransition(a, first, [] { return false; });
    // The machine already has a node for class B, so this transition leads to b1 although it was
    // added with b2. State kept in the b2 object would therefore not be used.
    machine.AddTransition(a, second, [] { return true; });
    machine.SetState(a);
    machine.Update();
    EXPECT_EQ(machine.CurrentState(), first.get());
    EXPECT_EQ(log.back(), "b1.update");
}

TEST(StateMachine, SettingAStateWithoutANodeIsLoggedAndChangesNothing) {
    Log log;
    auto a = std::make_shared<A>(log, "a");
    StateMachine machine;
    testing_support::ExpectLog expect(engine::LogLevel::Error, "Can't find");
    // No transition mentions a, so it has no node. The call must leave the current state null and
    // must not run OnEnter.
    machine.SetState(a);
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace kuvo
