/*
 * Flips an on/off state, shows it through a check graphic and keeps grouped toggles exclusive.
 * Clicks and both setters go through Toggle::Set, which applies the group's rule, stores the state
 * and has the group turn the others off. The group holds handles to its toggles and each toggle a
 * handle to its group, so SetGroup and OnDestroy must keep the two sides matched.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* owner = group.Resolve();
    // Applies only while this toggle is active and enabled; a disabled one can be turned off even
    // if it is the last.
    if (!value && isOn && owner != nullptr && !owner->allowSwitchOff && IsActiveAndEnabled()) {
        // The last toggle on in a group stays on.
        bool otherOn = false;
        for (Toggle* t : owner->GetToggles()) otherOn = otherOn || (t != this && t->isOn);
        if (!otherOn) return;
    }
    if (value == isOn) return;
    isOn = value;
    ShowGraphic();
    // The others go off before this toggle's own event, so with notify their false events precede
    // its true one, and their listeners already see it on.
    if (isOn && owner != nullptr) owner->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic.Resolve()) check->SetEnabled(isOn);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group.Resolve()) old->Unregister(*this);
    group = Handle<ToggleGroup>(newGroup);
    if (newGroup != nullptr) {
        newGroup->Register(*this);
        // Joining while on turns the group's other toggles off and raises their events, but not
        // this toggle's.
        if (isOn) newGroup->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*e*/) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* owner = group.Resolve()) owner->Unregister(*this);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : GetToggles()) {
        if (t->IsOn()) return true;
    }
    return false;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Lifted for the loop, or the last toggle on would refuse to go off.
    allowSwitchOff = true;
    for (Toggle* t : GetToggles()) t->Set(false, notify);
    allowSwitchOff = allowed;
}

// Returns a fresh list, so a listener that joins or leaves the group doesn't disturb a loop over
// it.
std::vector<Toggle*> ToggleGroup::GetToggles() const {
    std::vector<Toggle*> out;
    for (const Handle<Toggle>& h : toggles) {
        if (Toggle* t = h.Resolve()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::Register(Toggle& toggle) {
    for (const Handle<Toggle>& h : toggles) {
        if (h.Resolve() == &toggle) return;
    }
    toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(const Toggle& toggle) {
    // Entries equal to null are swept out along with the toggle.
    std::erase_if(toggles, [&](const Handle<Toggle>& h) { return h.Resolve() == &toggle || h == nullptr; });
}

void ToggleGroup::NotifyToggleOn(const Toggle& on, bool notify) {
    for (Toggle* t : GetToggles()) {
        if (t != &on && t->isOn) {
            // Set directly instead of through Set, so the rule about the last toggle isn't
            // consulted.
            t->isOn = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
    }
}

}  // namespace engine
