#include "tests/support/SteeringBot.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace testing_support {

namespace {

struct Creature {
    glm::vec2 At;
    float Size;
    bool Goal;
};

constexpr float THREAT_RADIUS = 7.0f;    // a bigger boss closer than this pushes the bot away
constexpr float GOAL_PREFERENCE = 0.5f;  // a goal's creature counts as this much nearer
constexpr float SWITCH_RATIO = 0.6f;     // another prey must be this much nearer to be chosen instead
constexpr float SAME_PREY = 1.5f;        // a creature moves: this close to where the prey was is it
constexpr int NO_GAIN_LIMIT = 10;        // steps without getting closer before the prey is given up
constexpr int SHUN_STEPS = 40;
constexpr int STILL_LIMIT = 2;  // steps without moving before a detour
constexpr int DETOUR_STEPS = 4;
constexpr float NEAR_DISTANCE = 2.0f;  // closer than this, the stick is eased off
constexpr float MIN_STICK = 0.35f;

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The map's cells from the dump's "grid": which are free, and the way between cells and the world.
class Grid {
public:
    explicit Grid(const nlohmann::json& grid) {
        if (!grid.is_object()) return;
        origin = {grid["origin"]["x"].get<float>(), grid["origin"]["z"].get<float>()};
        stepX = {grid["stepX"]["x"].get<float>(), grid["stepX"]["z"].get<float>()};
        stepY = {grid["stepY"]["x"].get<float>(), grid["stepY"]["z"].get<float>()};
        for (const auto& row : grid["rows"]) rows.push_back(row.get<std::string>());
        height = static_cast<int>(rows.size());
        width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    }
    bool IsUsable() const { return width > 0 && std::abs(stepX.x * stepY.y - stepX.y * stepY.x) > 1e-6f; }
    glm::ivec2 CellOf(glm::vec2 at) const {
        const glm::vec2 d = at - origin;
        const float det = stepX.x * stepY.y - stepX.y * stepY.x;
        const float i = (d.x * stepY.y - d.y * stepY.x) / det;
        const float j = (stepX.x * d.y - stepX.y * d.x) / det;
        return {static_cast<int>(std::lround(i)), static_cast<int>(std::lround(j))};
    }
    glm::vec2 CentreOf(glm::ivec2 cell) const {
        return origin + stepX * static_cast<float>(cell.x) + stepY * static_cast<float>(cell.y);
    }
    bool IsFree(glm::ivec2 c) const {
        if (!IsOpen(c)) return false;
        // A grown character needs a clear cell on every side to pass.
        for (int dy = -clearance; dy <= clearance; ++dy)
            for (int dx = -clearance; dx <= clearance; ++dx)
                if (!IsOpen({c.x + dx, c.y + dy})) return false;
        return true;
    }
    bool IsOpen(glm::ivec2 c) const {
        return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height && rows[c.y][c.x] != '#';
    }
    int clearance = 0;
    // The cells from `from` to `to` over free cells (8 ways, no corner cutting), or nothing.
    std::vector<glm::ivec2> Path(glm::ivec2 from, glm::ivec2 to) const {
        if (!IsOpen(to)) return {};
        std::vector<int> cameFrom(static_cast<size_t>(width * height), -1);
        const auto index = [this](glm::ivec2 c) { return c.y * width + c.x; };
        std::deque<glm::ivec2> open{from};
        if (from.x < 0 || from.y < 0 || from.x >= width || from.y >= height) return {};
        cameFrom[static_cast<size_t>(index(from))] = index(from);
        while (!open.empty()) {
            const glm::ivec2 c = open.front();
            open.pop_front();
            if (c == to) break;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    const glm::ivec2 n{c.x + dx, c.y + dy};
                    if (!(IsFree(n) || (n == to && IsOpen(n))) || cameFrom[static_cast<size_t>(index(n))] >= 0)
                        continue;
                    if (dx != 0 && dy != 0 && (!IsFree({c.x + dx, c.y}) || !IsFree({c.x, c.y + dy}))) continue;
                    cameFrom[static_cast<size_t>(index(n))] = index(c);
                    open.push_back(n);
                }
        }
        if (cameFrom[static_cast<size_t>(index(to))] < 0) return {};
        std::vector<glm::ivec2> path;
        for (int at = index(to); at != index(from); at = cameFrom[static_cast<size_t>(at)])
            path.push_back({at % width, at / width});
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    glm::vec2 origin{0.0f}, stepX{1.0f, 0.0f}, stepY{0.0f, 1.0f};
    std::vector<std::string> rows;
    int width = 0, height = 0;
};

}  // namespace

bool SteeringBot::IsShunned(glm::vec2 at) const {
    return std::any_of(shunned.begin(), shunned.end(),
                       [at](const Shunned& s) { return glm::distance(s.At, at) < SAME_PREY; });
}

std::optional<glm::vec2> SteeringBot::Next(const nlohmann::json& dump) {
    const auto& player = dump["player"];
    if (!player.is_object() || !player.value("alive", false)) return std::nullopt;
    const glm::vec2 me{player["position"]["x"].get<float>(), player["position"]["z"].get<float>()};
    const float mySize = player["currentSize"].get<float>();
    for (Shunned& s : shunned) --s.StepsLeft;
    std::erase_if(shunned, [](const Shunned& s) { return s.StepsLeft <= 0; });

    // The goals' creatures, by where they stand.
    std::vector<glm::vec2> goals;
    for (const auto& target : dump["level"]["targets"]) {
        if (target["left"].get<int>() <= 0) continue;
        for (const auto& creature : target["creatures"])
            goals.emplace_back(creature["x"].get<float>(), creature["z"].get<float>());
    }
    std::vector<Creature> edible;
    for (const auto& creature : dump["level"]["creatures"]) {
        const glm::vec2 at{creature["x"].get<float>(), creature["z"].get<float>()};
        if (creature["size"].get<float>() > mySize + 1e-4f) continue;
        bool goal = false;
        for (const glm::vec2& g : goals) goal = goal || glm::distance(g, at) < 1e-3f;
        edible.push_back({at, creature["size"].get<float>(), goal});
    }
    const auto score = [me](const Creature& c) { return glm::distance(c.At, me) * (c.Goal ? GOAL_PREFERENCE : 1.0f); };

    // The prey chosen before, where it stands now.
    const Creature* current = nullptr;
    if (prey)
        for (const Creature& c : edible)
            if (glm::distance(c.At, *prey) < SAME_PREY &&
                (current == nullptr || glm::distance(c.At, *prey) < glm::distance(current->At, *prey)))
                current = &c;
    const Creature* best = nullptr;
    for (const Creature& c : edible)
        if (!IsShunned(c.At) && (best == nullptr || score(c) < score(*best))) best = &c;
    if (best == nullptr) best = current;
    if (best == nullptr && !edible.empty()) {
        shunned.clear();  // everything left was given up on: try again
        best = &edible.front();
    }
    if (best == nullptr) return std::nullopt;
    const Creature* chosen = current != nullptr && score(*best) > score(*current) * SWITCH_RATIO ? current : best;
    if (chosen != current) {
        bestDistance = 1e9f;
        stepsWithoutGain = 0;
    }
    prey = chosen->At;

    glm::vec2 way = chosen->At - me;
    const float distance = glm::length(way);
    // Round the obstacles: towards a cell a few steps along the way over free cells.
    if (Grid grid(dump["level"].value("grid", nlohmann::json())); grid.IsUsable()) {
        grid.clearance = mySize >= 2.0f ? 1 : 0;
        std::vector<glm::ivec2> path = grid.Path(grid.CellOf(me), grid.CellOf(chosen->At));
        if (path.empty() && grid.clearance > 0) {
            grid.clearance = 0;
            path = grid.Path(grid.CellOf(me), grid.CellOf(chosen->At));
        }
        if (path.size() > 1) way = grid.CentreOf(path[std::min<size_t>(1, path.size() - 1)]) - me;
    }
    if (distance + 0.05f < bestDistance) {
        bestDistance = distance;
        stepsWithoutGain = 0;
    } else if (++stepsWithoutGain >= NO_GAIN_LIMIT) {
        shunned.push_back({chosen->At, SHUN_STEPS});
        prey.reset();
    }
    if (glm::length(way) > 1e-4f) way = glm::normalize(way);
    // Only a boss bigger than the character eats it; bigger creatures of other kinds just stand.
    const float myScale = player.value("scale", 1.0f);
    if (dump.contains("bosses"))
        for (const auto& boss : dump["bosses"]) {
            if (!boss.value("alive", false) || boss.value("scale", 0.0f) <= myScale + 1e-4f) continue;
            const glm::vec2 away =
                me - glm::vec2{boss["position"]["x"].get<float>(), boss["position"]["z"].get<float>()};
            const float d = glm::length(away);
            if (d < THREAT_RADIUS && d > 1e-4f) way += away / d * (THREAT_RADIUS - d) / THREAT_RADIUS * 2.0f;
        }

    // Held by an obstacle: go round it to one side for a few steps, the other side next time.
    if (glm::distance(me, lastPosition) < 0.05f)
        ++stillSteps;
    else
        stillSteps = 0;
    lastPosition = me;
    if (stillSteps >= STILL_LIMIT && detourSteps == 0) {
        // Held by something the map's cells don't show: try another prey after the detour.
        if (prey) shunned.push_back({*prey, SHUN_STEPS});
        prey.reset();
        detourSteps = DETOUR_STEPS;
        detour = Rotate(way, detourSide * 1.3f);
        detourSide = -detourSide;
        stillSteps = 0;
    }
    if (detourSteps > 0) {
        --detourSteps;
        way = detour;
    }
    if (glm::length(way) < 1e-4f) way = {1.0f, 0.0f};
    // Close to the prey the stick is eased off, so a stretch of play doesn't run past it.
    return glm::normalize(way) * std::clamp(distance / NEAR_DISTANCE, MIN_STICK, 1.0f);
}

}  // namespace testing_support
