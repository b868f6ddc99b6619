#pragma once
// One state of a state machine: entered, ticked each frame and each physics step, exited.
// Behaviour that changes over time (the player, the bosses, the boosters, timed features) is
// built from these.
namespace kuvo {

class IState {
public:
    virtual ~IState() = default;
    virtual void OnEnter() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnExit() {}
};

}  // namespace kuvo
