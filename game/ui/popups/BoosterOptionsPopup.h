#pragma once
// The booster options (BoosterOptionPopup, top layer): the list of boosters that can go into the
// slot the player tapped on the level-start popup, which it covers and which comes back when it
// closes. Choosing is the list's own business; Done and Close both just close the popup through
// the top layer.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "game/core/types/BoosterItemType.h"
#include "game/ui/framework/Popup.h"

namespace kuvo {

class BoosterOptionsPopup final : public Popup {
public:
    static constexpr const char* MISSING_REFERENCE = "Missing reference, pls check ref in component";

    void Initialize() override;
    void HandleBeforeShow() override;
    void HandleAfterHide() override;
    void OnClickedDoneButton();

    // The option list's tile of that booster, or null (the tutorial points at it).
    engine::Component* GetBoosterOption(BoosterItemType type) const;
    engine::Button* DoneButton() const { return btnDone.Resolve(); }
    engine::Button* FindCloseButton() const { return btnClose.Resolve(); }

    static Popup& Build(engine::Transform& layer);

private:
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Button> btnDone;
    engine::Handle<engine::Component> optionHandler;
    engine::Subscription doneClicked, closeClicked;
};

}  // namespace kuvo
