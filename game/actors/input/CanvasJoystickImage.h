#pragma once
// A stick's image on the canvas: a weak handle to an engine Image and its RectTransform. Once
// the image is gone every query answers with zeros and every change is dropped.
#include "engine/core/Object.h"
#include "game/actors/input/JoystickImage.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace kuvo {

class CanvasJoystickImage final : public JoystickImage {
public:
    explicit CanvasJoystickImage(engine::Image* target);
    engine::Image* FindImage() const;

    glm::vec2 GetAnchoredPosition() const override;
    void SetAnchoredPosition(glm::vec2 value) override;
    void SetLocalPosition(const glm::vec3& value) override;
    glm::vec3 GetWorldPosition() const override;
    void SetWorldPosition(const glm::vec3& value) override;
    std::array<glm::vec3, 4> GetWorldCorners() const override;
    glm::vec2 GetSize() const override;
    glm::vec2 GetParentSize() const override;
    glm::vec3 GetParentLossyScale() const override;
    bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& outLocal) const override;
    bool ScreenPointToParentLocalPoint(glm::vec2 screenPoint, glm::vec2& outLocal) const override;
    engine::Color GetColor() const override;
    void SetColor(const engine::Color& value) override;
    void SetActive(bool active) override;
    bool HasSprite() const override;

private:
    engine::RectTransform* FindRect() const;
    engine::Handle<engine::Image> image;
};

}  // namespace kuvo
