/*
 * Passes the sprites and the star count on to a row of Star components, skipping those that don't
 * resolve, and reads the lit count back from them.
 */
#include "game/missions/screens/StarProcess.h"

namespace kuvo {

void StarProcess::Initialize(const engine::Sprite& grey, const engine::Sprite& star) {
    for (const auto& handle : lstStar)
        if (Star* s = handle.Resolve()) s->Initialize(grey, star);
}

void StarProcess::LoadStarProcess(int amount) {
    // With amount 2, stars 0 and 1 light and star 2 goes dark. The cast keeps the comparison
    // signed, so a negative amount lights none.
    for (size_t i = 0; i < lstStar.size(); ++i)
        if (Star* s = lstStar[i].Resolve()) s->SetLit(static_cast<int>(i) < amount);
}

int StarProcess::CountLit() const {
    int lit = 0;
    for (const auto& handle : lstStar)
        if (const Star* s = handle.Resolve(); s != nullptr && s->IsLit()) ++lit;
    return lit;
}

}  // namespace kuvo
