#pragma once
// The tutorial's pointing hand. Its own rectangle covers the hand layer; the tappable part
// (handClick) and the cut-out that lets the pointed element show through the fading screen
// (unMaskUI) move to the point shown. With a callback the hand takes the tap and runs it (a
// step passes the pointed element's own action, then its advance); without one, taps fall
// through to what lies under it (the joystick hand over the movement stick).
//
// Objects (the "TutorialHand" and "TutorialJoystickHand" templates): <hand> (this),
// <hand>/HandClick (engine::Button, its image the hit area), <hand>/HandClick/Icon,
// <hand>/UnMask (engine::CutOut; moved under the fading screen once the hand is placed, since
// only cut-outs under a dimming layer punch holes in it).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <functional>
#include <glm/glm.hpp>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace kuvo {

class TutorialHand final : public engine::Component {
public:
    using Action = std::function<void()>;

    // Authored.
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::Button> handClick;
    engine::Handle<engine::GameObject> unMaskUI;
    bool IsJoystickHand = false;  // the swiping hand over the movement stick

    Action callBack;

    static constexpr float CUT_OUT_MARGIN = 12.0f;  // canvas units of screen shown round the element

    // Shows the hand at a world position (screen pixels on a canvas) with what a tap runs;
    // no callback: the hand takes no taps.
    void Initialized(glm::vec3 position, Action cb);
    // The same at the centre of a canvas element, with the cut-out fitted round it.
    void PointAt(const engine::RectTransform& target, Action cb);
    // Fits the cut-out, and the hit area with it, round a rectangle of that many screen pixels
    // (plus a margin); the template's size until then.
    void FitCutOut(glm::vec2 pixels);
    // Runs the callback; then, while a step still runs and the callback didn't place the hand
    // anew, hides the hand.
    void DoAction();
    // No callback, no taps, hidden.
    void Reset();

    // Where the hand points (world position), and whether it takes taps now.
    glm::vec3 GetPointedPosition() const { return pointed; }
    bool TakesTaps() const;

    // The centre of a canvas element, for pointing at it.
    static glm::vec3 CentreOf(const engine::RectTransform& target);
    // The middle of a canvas rectangle whatever its pivot; any other transform's position.
    static glm::vec3 CentreOf(const engine::Transform& target);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetHitArea(bool on);
    void MoveCutOutUnderFadingScreen();

    engine::Subscription clicked;
    glm::vec3 pointed{0.0f};
    int placements = 0;  // Initialized calls so far
};

}  // namespace kuvo
