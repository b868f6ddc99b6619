/*
 * Shows a story text in a box that fills its spot, and keeps the panel inside to a limited width,
 * both when shown and when the spot changes size.
 */
#include "game/tutorial/TutorialContentBox.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace kuvo {

void TutorialContentBox::Awake() {
    // A turned phone or a resized window changes the spot's width.
    if (engine::RectTransform* rect = rectTransform.Resolve())
        resized = rect->AddDimensionsListener(*this, [this] { FitPanel(); });
}

void TutorialContentBox::Initialize(const std::string& content) {
    if (engine::Text* text = ContentText.Resolve()) text->SetText(content);
    GetTransform().SetLocalScale(1.0f);
    // Must come before FitPanel, which measures the stretched box.
    if (engine::RectTransform* rect = rectTransform.Resolve()) rect->Stretch(0.0f, 0.0f, 0.0f, 0.0f);
    FitPanel();
    GetGameObject().SetActive(true);
}

void TutorialContentBox::FitPanel() {
    engine::RectTransform* rect = rectTransform.Resolve();
    engine::RectTransform* box = panel.Resolve();
    if (rect == nullptr || box == nullptr) return;
    // A spot 1200 units wide gives a panel of 880, one 600 wide gives 600.
    const float width = std::min(rect->GetSize().x, MAX_PANEL_WIDTH);
    // Writes only on a change, so repeated size events don't touch the layout needlessly.
    if (box->GetSizeDelta().x != width) box->SetSizeDelta({width, 0.0f});
}

}  // namespace kuvo
