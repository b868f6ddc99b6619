#pragma once
// A state that lasts a while: the base of timed features such as the unlimited-energy period.
// Every operation does nothing here; a feature overrides those it needs.
#include "game/core/statemachine/IState.h"

namespace kuvo {

class TimeBaseState : public IState {
public:
    explicit TimeBaseState(float time) : Duration(time) {}
    ~TimeBaseState() override = default;

    void OnEnter() override {}
    void Update() override {}
    void FixedUpdate() override {}
    void OnExit() override {}

    float Duration = 0.0f;  // seconds
};

}  // namespace kuvo
