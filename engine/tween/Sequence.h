#pragma once
// A timeline of tweens and callbacks. Build it before it starts (in the frame it is made):
// Append places a tween at the end, Join alongside the last placed one, Insert at a time;
// intervals and callbacks likewise. Nested tweens belong to the sequence: their own delays, eases
// and (finite) loops apply inside their slot, and the sequence's ease (Linear by default), loops
// and timing drive the whole. A nested tween whose target is gone is skipped.
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();
    ~Sequence() override;

    Sequence& Append(Tween& tween);
    Sequence& Join(Tween& tween);
    Sequence& Insert(float atPosition, Tween& tween);
    Sequence& Prepend(Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float atPosition, Callback fn);

    int ItemCount() const { return static_cast<int>(items.size()); }

protected:
    void Render(float t) override;
    void OnLoopRestart() override;

private:
    struct Item {
        float Start = 0.0f;
        std::unique_ptr<Tween> Nested;   // or
        Callback Call;
    };
    bool CanChange(const char* operation) const;
    bool Place(float start, Tween& tween, const char* operation);
    void Extend(float end);
    bool Visit(Item& item, float time, bool backward, bool silent);

    std::vector<Item> items;
    float lastPlacedStart = 0.0f;
    float lastTime = -1.0f;   // timeline time of the last render; -1 before the first
    static inline int silentDepth = 0;   // > 0 while loops rewind: callbacks don't fire
};

}  // namespace engine
