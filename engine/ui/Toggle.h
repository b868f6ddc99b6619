#pragma once
// An on/off control: a press flips isOn, shows or hides its check graphic and raises
// onValueChanged. Toggles in one ToggleGroup act as radio buttons: turning one on turns the
// others off, and unless allowSwitchOff the last one on can't be turned off.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    Handle<Graphic> graphic;   // shown while on

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    // Changes the value without raising onValueChanged.
    void SetIsOnWithoutNotify(bool value);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* FindGroup() const { return group.Resolve(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool isOn = true;
    Handle<ToggleGroup> group;
};

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool notify = true);
    std::vector<Toggle*> GetToggles() const;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(const Toggle& toggle);
    void NotifyToggleOn(const Toggle& toggle, bool notify);
    std::vector<Handle<Toggle>> toggles;
};

}  // namespace engine
