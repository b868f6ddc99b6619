/*
 * Turns a page's Background emoji into a landmark kind, and that kind into both the palette and
 * the large shapes, so colours and landmark agree. Build converts the level positions to content
 * units, then creates patches, landmark, edges, trail and scenery in turn, from back to front.
 * Everything is placed from the bottom-left corner of one stretched parent. A generator seeded
 * with MapID makes the random choices, so the order of its draws is part of each page's
 * appearance.
 */
#include "game/missions/screens/LevelMapArt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/screens/MapScrollingHandler.h"
#include "game/ui/theme/ThemeSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace kuvo {

namespace {

constexpr float TRAIL_DOT = 20.0f;   // units across
constexpr float TRAIL_STEP = 52.0f;  // between dots
// Measured from the centre of a level point, like the scenery margin below it.
constexpr float TRAIL_CLEAR_OF_POINT = 95.0f;
constexpr float SCENERY_CLEAR_OF_POINT = 175.0f;
constexpr float SCENERY_CLEAR_OF_TRAIL = 95.0f;
constexpr float SCENERY_CELL = 170.0f;

// Splits 0xRRGGBB into channels from 0 to 1: 0x5DAE5B gives 93, 174 and 91, each divided by 255.
engine::Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// A small repeatable generator of the page's own, so the scenery is the same on every visit and
// drawing it never moves the game's random sequence.
class SceneryRandom {
public:
    // The xorshift in Next01 would stay at zero forever, so the added constant gives seed 0 a
    // nonzero start. The multiplication spreads neighbouring seeds apart.
    explicit SceneryRandom(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    float Next01() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits fit a float exactly, so the result can be 0 but stays below 1.
        return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

private:
    uint32_t state;
};

// Creates a child that layout groups leave alone, anchored to the parent's bottom-left corner and
// pivoted at its own centre. That is why callers can pass centres as anchored positions.
engine::RectTransform& MakeRect(engine::Transform& parent, std::string name) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    object.AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.5f, 0.5f});
    return rect;
}

// An ellipse (a circle drawn whole, stretched), or with `rounded` a rectangle with round ends.
void Shape(engine::Transform& parent, std::string name, glm::vec2 centre, glm::vec2 size, const engine::Color& colour,
           bool rounded = false) {
    engine::RectTransform& rect = MakeRect(parent, std::move(name));
    rect.SetAnchoredPosition(centre);
    rect.SetSizeDelta(size);
    engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
    // Half the shorter side as radius makes the ends full semicircles.
    if (rounded)
        ThemeSprites::ApplyRoundedRect(image, std::min(size.x, size.y) * 0.5f);
    else
        image.SetSprite(ThemeSprites::RoundedRect(static_cast<float>(ThemeSprites::MAX_RADIUS)));
    image.SetColor(colour);
    image.raycastTarget = false;
}

void Emoji(engine::Transform& parent, std::string name, std::string_view emoji, glm::vec2 centre, float size) {
    engine::RectTransform& rect = MakeRect(parent, std::move(name));
    rect.SetAnchoredPosition(centre);
    rect.SetSizeDelta(glm::vec2(size));
    engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
    image.SetEmoji(emoji);
    image.preserveAspect = true;
    image.raycastTarget = false;
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment: for a (0, 0), b (100, 0) and p (130, 40), t
    // is 1.3, becomes 1, and the distance to b is 50. Two levels on the same spot have length 0,
    // so t stays 0 instead of dividing by zero.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// Keeps the authored order of the levels, since neighbours in this list become the ends of a trail
// segment.
std::vector<glm::vec2> PointPositions(const MapDataSO& page) {
    std::vector<glm::vec2> positions;
    for (const LevelData& level : page.LstLevelData)
        positions.push_back(
            MapScrollingHandler::ConvertPixelToPosition({level.PixelPosition[0], level.PixelPosition[1]}));
    return positions;
}

// The rectangle a level point covers, its plate and its stars, around the plate's centre.
bool IsOnPoint(glm::vec2 spot, const std::vector<glm::vec2>& points) {
    for (const glm::vec2& point : points) {
        const glm::vec2 d = spot - point;
        // The box reaches farther down than up because the stars hang below the plate.
        if (std::abs(d.x) < 92.0f && d.y > -135.0f && d.y < 82.0f) return true;
    }
    return false;
}

// Free of the level points and of the trail between them, by these margins.
bool IsClear(glm::vec2 spot, const std::vector<glm::vec2>& points, float pointMargin, float trailMargin) {
    for (size_t i = 0; i < points.size(); ++i) {
        if (glm::length(spot - points[i]) < pointMargin) return false;
        // The last point starts no segment, so it is tested for its own margin only. With no
        // points every spot is clear.
        if (i + 1 < points.size() && DistanceToSegment(spot, points[i], points[i + 1]) < trailMargin) return false;
    }
    return true;
}

void BuildTrail(engine::Transform& art, const std::vector<glm::vec2>& points, const engine::Color& colour) {
    int dot = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 from = points[i], to = points[i + 1];
        const float length = glm::length(to - from);
        // Dots start and stop 95 units from the two levels. A segment of 300 units gets dots at
        // 95, 147 and 199, since the limit is 205; one shorter than 190 gets none, which also
        // keeps a zero length out of the division.
        for (float at = TRAIL_CLEAR_OF_POINT; at <= length - TRAIL_CLEAR_OF_POINT; at += TRAIL_STEP) {
            const glm::vec2 spot = from + (to - from) * (at / length);
            // A segment may run past a third level, so each dot is checked against all points.
            if (!IsOnPoint(spot, points))
                Shape(art, "Trail" + std::to_string(dot++), spot, glm::vec2(TRAIL_DOT), colour);
        }
    }
}

// The spot of the page that keeps farthest from its levels and trail, for its landmark.
glm::vec2 RoomiestSpot(const std::vector<glm::vec2>& points, glm::vec2 content, glm::vec2 margin) {
    // The centre remains the answer only if the margins leave no room for a single sample.
    glm::vec2 best{content.x * 0.5f, content.y * 0.5f};
    float bestClearance = -1.0f;
    for (float y = margin.y; y <= content.y - margin.y; y += 40.0f)
        for (float x = margin.x; x <= content.x - margin.x; x += 40.0f) {
            // The clearance of a sample is its distance to the nearest obstacle. Trail distances
            // get 40 added, so a spot 150 from a level and 100 from the trail scores 140. Without
            // the addition the levels would never decide, as each is also the end of a segment.
            float clearance = 1e9f;
            for (size_t i = 0; i < points.size(); ++i) {
                clearance = std::min(clearance, glm::length(glm::vec2(x, y) - points[i]));
                if (i + 1 < points.size())
                    clearance = std::min(clearance, DistanceToSegment({x, y}, points[i], points[i + 1]) + 40.0f);
            }
            // The strict comparison keeps the first of equal samples, the lowest and then the
            // leftmost. A page without levels therefore gets the corner at the margins.
            if (clearance > bestClearance) {
                bestClearance = clearance;
                best = {x, y};
            }
        }
    return best;
}

enum class Landmark { Pond, Grove, Lava, Sea };

Landmark LandmarkOf(std::string_view background) {
    if (background == "🌲") return Landmark::Grove;
    if (background == "🌋") return Landmark::Lava;
    // A prefix is compared because this emoji may be followed by an invisible variation selector.
    if (background.starts_with("🏝")) return Landmark::Sea;
    return Landmark::Pond;
}

}  // namespace

// Scenery must not be empty, because Build takes an index modulo its size. Repeating an emoji in
// the list makes it appear more often. The views point to string literals, so the returned Look
// can be kept.
LevelMapArt::Look LevelMapArt::LookOf(const MapDataSO& page) {
    switch (LandmarkOf(page.Background)) {
        case Landmark::Grove:
            return {Hex(0x5DAE5B),       Hex(0x4A9148), Hex(0x74C26E, 0.55f),
                    Hex(0xF6F1D5, 0.9f), Hex(0x3E7F3B), {"🌲", "🌲", "🌳", "🍄", "🌲", "🦔", "🌿", "🪵"}};
        case Landmark::Lava:
            return {Hex(0xC97B5A),       Hex(0xA9624A), Hex(0xD99372, 0.55f),
                    Hex(0xFFF1DC, 0.9f), Hex(0xFF7A1F), {"🪨", "🌋", "🔥", "🪨", "🦎", "💎", "🌵"}};
        case Landmark::Sea:
            return {Hex(0xF2D58F),       Hex(0x4CC3E6), Hex(0xF8E3AE, 0.6f),
                    Hex(0xFFFFFF, 0.9f), Hex(0x4CC3E6), {"🌴", "🐚", "🦀", "🌴", "🐠", "⛱️", "🌺"}};
        case Landmark::Pond: break;
    }
    return {Hex(0x8FD16A),       Hex(0x79BD57), Hex(0xA6DE83, 0.6f),
            Hex(0xFFFFFF, 0.9f), Hex(0x5CC7F2), {"🌳", "🌼", "🌷", "🍄", "🌻", "🌸", "🦋", "🌳"}};
}

engine::GameObject& LevelMapArt::Build(engine::Transform& parent, const MapDataSO& page) {
    const Look look = LookOf(page);
    const glm::vec2 content = MapScrollingHandler::ContentSize();
    const std::vector<glm::vec2> points = PointPositions(page);
    SceneryRandom random(static_cast<uint32_t>(page.MapID));

    engine::RectTransform& art = MakeRect(parent, "Art" + std::to_string(page.MapID));
    // Replaces the fixed anchors from MakeRect, so the art covers its parent. The pivot at the
    // bottom-left matches the origin of the level positions.
    art.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    art.SetPivot({0.0f, 0.0f});
    art.SetAnchoredPosition({0.0f, 0.0f});
    art.SetSizeDelta({0.0f, 0.0f});

    // Soft patches of lighter ground.
    for (int i = 0; i < 7; ++i) {
        // Braces make the draws run from left to right. Parentheses would leave the order to the
        // compiler, and the same seed could give different patches.
        const glm::vec2 size{random.Range(260.0f, 480.0f), random.Range(150.0f, 240.0f)};
        Shape(art, "Patch" + std::to_string(i), {random.Range(0.0f, content.x), random.Range(0.0f, content.y)}, size,
              look.Patch);
    }

    switch (LandmarkOf(page.Background)) {
        case Landmark::Sea:
            // The shore on both sides; the backdrop beyond it is the same sea.
            Shape(art, "SeaLeft", {0.0f, content.y * 0.5f}, {150.0f, content.y + 300.0f}, look.Feature, true);
            // Half of the 150 units lies inside the map on each side. The strip extends 150 beyond
            // the top and bottom, more than its end radius of 75, so the round ends stay outside
            // the page.
            Shape(art, "SeaRight", {content.x, content.y * 0.5f}, {150.0f, content.y + 300.0f}, look.Feature, true);
            break;
        case Landmark::Grove: break;
        case Landmark::Pond:
        case Landmark::Lava: {
            // The margin of 200 exceeds half the landmark's size, 150 by 85, so it stays whole
            // within the page.
            const glm::vec2 spot = RoomiestSpot(points, content, {200.0f, 200.0f});
            Shape(art, "Landmark", spot, {300.0f, 170.0f}, look.Feature);
            Shape(art, "LandmarkShine", spot + glm::vec2(-50.0f, 30.0f), {110.0f, 36.0f},
                  engine::Color{1, 1, 1, 0.35f});
            break;
        }
    }

    // The board's edges, a shade darker where it meets the backdrop of a wide screen.
    Shape(art, "EdgeLeft", {0.0f, content.y * 0.5f}, {18.0f, content.y}, engine::Color{0.0f, 0.0f, 0.0f, 0.12f}, true);
    Shape(art, "EdgeRight", {content.x, content.y * 0.5f}, {18.0f, content.y}, engine::Color{0.0f, 0.0f, 0.0f, 0.12f},
          true);

    BuildTrail(art, points, look.Trail);

    int placed = 0;
    for (float y = SCENERY_CELL * 0.5f; y < content.y; y += SCENERY_CELL)
        for (float x = SCENERY_CELL * 0.5f; x < content.x; x += SCENERY_CELL) {
            // Cells are 170 apart and each spot moves at most 50 either way, so neighbouring spots
            // stay at least 70 apart along one axis.
            const glm::vec2 spot{x + random.Range(-50.0f, 50.0f), y + random.Range(-50.0f, 50.0f)};
            // Leaves about a third of the cells empty. The draw happens before the clearance test,
            // but the size below is drawn only for placed emoji, so moving a level can change the
            // scenery that follows.
            if (random.Next01() < 0.35f) continue;
            if (!IsClear(spot, points, SCENERY_CLEAR_OF_POINT, SCENERY_CLEAR_OF_TRAIL)) continue;
            // Counting only what was placed lets the emoji follow the list without gaps.
            const std::string_view emoji = look.Scenery[static_cast<size_t>(placed) % look.Scenery.size()];
            Emoji(art, "Scenery" + std::to_string(placed), emoji, spot, random.Range(70.0f, 112.0f));
            ++placed;
        }
    return art.GetGameObject();
}

}  // namespace kuvo
