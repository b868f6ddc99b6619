#pragma once
// A currency chip of the home screen's top bar: an icon, the balance in the short number form
// (FormatCurrency, 100000 and up shortened) and an optional "+" badge. It hears its currency's
// id on the currency bus and counts up or down to the new balance over durationAnim.
//
// A chip removes every listener of its id from the bus when it is destroyed, its own and any
// other chip's: a screen carries one chip per currency.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"
#include "game/core/types/EventId.h"
#include "game/core/types/ShopType.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class LayoutElement;
class Text;
}  // namespace engine

namespace kuvo {

class HUDItem : public engine::Component {
public:
    // ---- Authored -----------------------------------------------------------------------------
    std::string spriteICon;      // the emoji shown in imgIcon at start
    bool showPlus = false;       // whether the "+" badge shows
    float durationAnim = 0.25f;  // seconds of a count-up
    int minWidth = 200;          // minimum layout size of the chip
    int minHeight = 80;
    engine::Handle<engine::Text> tmpValue;
    engine::Handle<engine::Image> imgIcon;
    engine::Handle<engine::GameObject> imgPlus;

    // ---- Operations ---------------------------------------------------------------------------
    // What Start does: the layout's minimum size, the icon and badge, then OnInitialize.
    void Initialize();
    void SetSpiteIcon(const std::string& emoji);
    void SetEnablePlusIcon(bool enabled);
    void SetTextValue(const std::string& text);
    void SetActiveTmpValue(bool active);
    // With hasAnim: counts from startValue (when non-zero; else from the value shown last) to
    // endValue; without: shows endValue at once. Either way endValue is the value shown last.
    void UpdateValueHUD(int endValue, bool hasAnim, int startValue = 0);
    static std::string FormatCurrency(int value, int minValue);
    // A linear count from startValue to endValue over `duration` seconds, replacing a running one.
    void PlayAddItemAnimation(int startValue, int endValue, float duration);
    // Stops a running count where it is.
    void KillAnimationHUD();

    int GetCurrentValue() const { return currentValue; }
    const std::string& GetShownText() const;
    virtual EventId GetEventId() const = 0;
    // The chip's name in the state dump ("StarHUD", ...).
    virtual const char* GetChipName() const = 0;

    // Every chip alive now, in the order they woke.
    static std::vector<HUDItem*> FindAll();

    // What the gem and energy chips do when tapped, after the click sound: open the shop at
    // their section. Until the home screen's navigation installs it, a tap only clicks.
    using ShopOpener = std::function<void(ShopType)>;
    static void SetShopOpener(ShopOpener opener) { shopOpener = std::move(opener); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    virtual void OnInitialize() = 0;
    // Registers OnUpdateUI for the chip's id and pushes it once, so every listener of it shows
    // the current balance.
    void ListenToBus();
    virtual void OnUpdateUI() = 0;
    // Plays the click, then opens the shop at `section`.
    static void OpenShop(ShopType section);
    // Sets the balance at once when `received` holds an amount just granted, then clears it
    // after a frame.
    engine::Routine CheckCollectRoutine(int* received, int balance);

    int currentValue = 0;
    engine::TweenHandle animHUD;

private:
    engine::Subscription busListener;
    static inline ShopOpener shopOpener;
};

}  // namespace kuvo
