#include "tests/support/SteeringBot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <limits>
#include <queue>
#include <utility>

namespace testing_support {

namespace {

struct Creature {
    glm::vec2 At;
    float Scale;
    bool Goal;
    float Radius;  // its trigger's, in metres
};

struct Threat {
    glm::vec2 At;  // in the world
    float Reach;   // in map cells: closer than this it may go after the character
    bool Chasing;
    float Scale;
    glm::vec2 Cells{0.0f};
};

constexpr int FINE = 4;              // steps of the walk's lattice per map cell, each way
constexpr float FIT_SLACK = 0.02f;     // map cells: the body is let this much closer than touching
constexpr float SQUEEZE_SLACKS[] = {FIT_SLACK, 0.15f, 0.3f};
constexpr float LOOK_AHEAD = 4.0f;     // map cells: how far along the walk the stick aims
constexpr float MAX_CLEARANCE = 5.0f;  // map cells: farther from any obstacle counts the same
constexpr float MARGIN = 0.5f;         // map cells kept free round the character's body where there is room
constexpr float TIGHT_COST = 4.0f;     // a fine cell the character only squeezes through
constexpr float HELD_COST = 200.0f;    // a fine cell where something the map doesn't show held it
constexpr float THREAT_COST = 25.0f;   // within a bigger boss's reach
constexpr float NEAR_THREAT_COST = 3.0f;
constexpr float THREAT_ROOM = 1.0f;   // metres kept beyond a bigger boss's ring
constexpr float FLEE_DISTANCE = 3.0f;  // metres beyond their bodies: a chasing boss this near is run from
constexpr float GOAL_PREFERENCE = 0.35f;  // a goal's creature counts as this much nearer
constexpr float SWITCH_RATIO = 0.7f;     // another prey must be this much nearer to be chosen instead
constexpr float SAME_PREY = 1.5f;        // a creature may be pushed: this close to where the prey was is it
constexpr float NO_GAIN_SECONDS = 3.0f;  // no shorter walk to the prey for this long: give it up
constexpr float SHUN_SECONDS = 10.0f;
constexpr float HELD_SECONDS = 15.0f;
constexpr float STALL_SECONDS = 5.0f;
constexpr float STALL_DISTANCE = 2.0f;  // metres
constexpr float STALL_SHUN_RADIUS = 5.0f;
constexpr float STALL_SHUN_SECONDS = 20.0f;
constexpr float MIN_SECONDS = 0.04f;
constexpr float BACK_OFF_SECONDS = 0.2f;
constexpr float NO_PATH = std::numeric_limits<float>::infinity();
// The ring of border cells carries blocks up to 1.4 cells wide, centred on the cell: they reach
// 0.2 into the free cells next to them, and a gap to the border is that much narrower.
constexpr float BORDER_HALF_WIDTH = 0.7f;

glm::vec2 XZ(const nlohmann::json& at) { return {at["x"].get<float>(), at["z"].get<float>()}; }

glm::vec2 Sign(glm::vec2 v) {
    const auto sign = [](float a) { return a > 1e-4f ? 1.0f : (a < -1e-4f ? -1.0f : 0.0f); };
    return {sign(v.x), sign(v.y)};
}

}  // namespace

void SteeringBot::ReadMap(const nlohmann::json& grid) {
    std::vector<std::string> read;
    if (grid.is_object() && grid.contains("rows"))
        for (const auto& row : grid["rows"]) read.push_back(row.get<std::string>());
    if (read == rows && !clearance.empty()) return;
    rows = std::move(read);
    height = static_cast<int>(rows.size());
    width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    clearance.clear();
    heldUntil.clear();
    if (width == 0) return;
    origin = XZ(grid["origin"]);
    stepX = XZ(grid["stepX"]);
    stepY = XZ(grid["stepY"]);
    const int fw = width * FINE + 1, fh = height * FINE + 1;
    clearance.assign(static_cast<size_t>(fw * fh), MAX_CLEARANCE);
    heldUntil.assign(clearance.size(), -1);
    for (int b = 0; b < fh; ++b)
        for (int a = 0; a < fw; ++a)
            clearance[static_cast<size_t>(b * fw + a)] = ClearanceAt(
                {static_cast<float>(a) / FINE - 0.5f, static_cast<float>(b) / FINE - 0.5f});
}

float SteeringBot::ClearanceAt(glm::vec2 cells) const {
    const auto blocked = [this](int x, int y) {
        return x < 0 || y < 0 || x >= width || y >= height || static_cast<int>(rows[y].size()) <= x || rows[y][x] == '#';
    };
    const int window = static_cast<int>(MAX_CLEARANCE) + 1;
    const int i0 = static_cast<int>(std::round(cells.x)), j0 = static_cast<int>(std::round(cells.y));
    float best = MAX_CLEARANCE;
    for (int j = j0 - window; j <= j0 + window; ++j)
        for (int i = i0 - window; i <= i0 + window; ++i) {
            if (!blocked(i, j)) continue;
            const bool border = i <= 0 || j <= 0 || i >= width - 1 || j >= height - 1;
            const float half = border ? BORDER_HALF_WIDTH : 0.5f;
            const float dx = std::max(std::abs(cells.x - static_cast<float>(i)) - half, 0.0f);
            const float dy = std::max(std::abs(cells.y - static_cast<float>(j)) - half, 0.0f);
            best = std::min(best, std::sqrt(dx * dx + dy * dy));
        }
    return best;
}

void SteeringBot::Shun(glm::vec2 at, float seconds) {
    // Given up on again and again (out of reach, say): for longer each time.
    int times = 0;
    for (auto& [where, count] : givenUp)
        if (glm::distance(where, at) < SAME_PREY) times = ++count;
    if (times == 0) givenUp.push_back({at, times = 1});
    shunned.push_back({at, clock + seconds * static_cast<float>(times * times)});
}

bool SteeringBot::IsShunned(glm::vec2 at) const {
    return std::any_of(shunned.begin(), shunned.end(),
                       [at](const Shunned& s) { return glm::distance(s.At, at) < SAME_PREY; });
}

std::optional<glm::vec2> SteeringBot::Next(const nlohmann::json& dump) {
    constexpr float CALLER_STEP = 0.25f;  // what the callers of this one hold the stick for
    const std::optional<Move> move = Plan(dump, CALLER_STEP);
    if (!move) return std::nullopt;
    // The caller holds the stick for its whole step, not the planned stretch.
    const float speed = dump["player"].value("speed", 0.0f);
    lastExpected = speed * CALLER_STEP;
    return move->Stick;
}

std::optional<SteeringBot::Move> SteeringBot::Plan(const nlohmann::json& dump, float maxSeconds) {
    const auto& player = dump["player"];
    if (!player.is_object() || !player.value("alive", false)) return std::nullopt;
    const glm::vec2 me = XZ(player["position"]);
    const float myScale = player.value("scale", player.value("currentSize", 1.0f));
    const float speed = std::max(player.value("speed", 5.0f), 0.5f);
    ReadMap(dump["level"].value("grid", nlohmann::json()));

    // Time passes by the moves handed out; the learnt and given-up things age with it.
    const float moved = glm::distance(me, lastPosition);
    const bool wasHeld = lastExpected > 0.15f && moved < 0.3f * lastExpected;
    lastPosition = me;

    // The creatures it may eat: no bigger than the character, bosses included.
    std::vector<glm::vec2> goals;
    for (const auto& target : dump["level"]["targets"]) {
        if (target["left"].get<int>() <= 0) continue;
        for (const auto& creature : target["creatures"]) goals.push_back(XZ(creature));
    }
    const auto isGoal = [&goals](glm::vec2 at) {
        return std::any_of(goals.begin(), goals.end(), [at](glm::vec2 g) { return glm::distance(g, at) < 0.05f; });
    };
    std::vector<Creature> edible;
    for (const auto& creature : dump["level"]["creatures"]) {
        const float scale = creature.contains("scale") ? creature["scale"].get<float>() : creature["size"].get<float>();
        if (scale > myScale + 1e-4f) continue;
        const glm::vec2 at = XZ(creature);
        edible.push_back({at, scale, isGoal(at), creature.value("radius", 0.45f * scale)});
    }
    std::vector<Threat> threats;
    const float cellSize = std::max(glm::length(stepX), 1e-3f);
    const float myRadius = 0.5f * myScale / cellSize;
    const float eatRadius = player.value("eatRadius", 0.5f * myScale);
    if (dump.contains("bosses"))
        for (const auto& boss : dump["bosses"]) {
            if (!boss.value("alive", false) || !boss.value("shown", true)) continue;
            const glm::vec2 at = XZ(boss["position"]);
            const float scale = boss.value("scale", 1.0f);
            if (scale <= myScale + 1e-4f) {
                const bool known = std::any_of(edible.begin(), edible.end(),
                                               [at](const Creature& c) { return glm::distance(c.At, at) < 0.3f; });
                if (!known) edible.push_back({at, scale, isGoal(at), 0.5f * scale});
            } else {
                // Its ring, or its body with some room where the ring isn't known.
                const float ring = std::max(boss.value("range", 0.0f), 0.5f * scale + 2.5f);
                threats.push_back({at, myRadius + (ring + THREAT_ROOM) / cellSize, boss.value("state", "") == "chase", scale});
            }
        }
    if (edible.empty()) return std::nullopt;

    // Held by something: what lies just ahead is avoided for a while, and after a few tries it
    // backs off before planning again.
    const int fw = width * FINE + 1, fh = height * FINE + 1;
    const auto toCells = [this](glm::vec2 at) {
        const glm::vec2 d = at - origin;
        const float det = stepX.x * stepY.y - stepX.y * stepY.x;
        return glm::vec2{(d.x * stepY.y - d.y * stepY.x) / det, (stepX.x * d.y - stepX.y * d.x) / det};
    };
    const auto fineOf = [](glm::vec2 cells) {
        return glm::ivec2{static_cast<int>(std::round((cells.x + 0.5f) * FINE)),
                          static_cast<int>(std::round((cells.y + 0.5f) * FINE))};
    };
    const auto centreOf = [](glm::ivec2 fine) {
        return glm::vec2{static_cast<float>(fine.x) / FINE - 0.5f, static_cast<float>(fine.y) / FINE - 0.5f};
    };
    const auto toWorld = [this](glm::vec2 cells) { return origin + stepX * cells.x + stepY * cells.y; };
    const bool mapped = fw > 0 && std::abs(stepX.x * stepY.y - stepX.y * stepY.x) > 1e-6f;
    const int now = static_cast<int>(clock * 10.0f);
    if (wasHeld) {
        ++heldMoves;
        if (mapped && glm::length(lastStick) > 0.0f) {
            const glm::vec2 ahead = glm::normalize(toCells(me + glm::normalize(lastStick)) - toCells(me));
            const glm::vec2 from = toCells(me);
            for (float d = myRadius * 0.5f; d <= myRadius + 1.0f; d += 0.25f)
                for (float side = -myRadius; side <= myRadius; side += 0.25f) {
                    const glm::vec2 at = from + ahead * d + glm::vec2{-ahead.y, ahead.x} * side;
                    const glm::ivec2 f = fineOf(at);
                    if (f.x >= 0 && f.y >= 0 && f.x < fw && f.y < fh)
                        heldUntil[static_cast<size_t>(f.y * fw + f.x)] = now + static_cast<int>(HELD_SECONDS * 10.0f);
                }
        }
        if (heldMoves >= 3) {
            // Held again and again on the way to it: another prey for a while.
            heldMoves = 0;
            backOff = 2;
            if (prey) Shun(*prey, SHUN_SECONDS);
            prey.reset();
        }
    } else if (lastExpected > 0.15f) {
        heldMoves = 0;
    }
    std::erase_if(shunned, [this](const Shunned& s) { return s.Until <= clock; });
    // Hardly away from where it stood a few seconds ago, whatever it tried: what is near is
    // given up on for longer, so it goes for prey elsewhere.
    if (clock >= stallCheckAt) {
        if (stallFrom && glm::distance(*stallFrom, me) < STALL_DISTANCE) {
            for (const Creature& c : edible)
                if (glm::distance(c.At, me) < STALL_SHUN_RADIUS) Shun(c.At, STALL_SHUN_SECONDS);
            prey.reset();
        }
        stallFrom = me;
        stallCheckAt = clock + STALL_SECONDS;
    }
    if (backOff > 0 && glm::length(lastStick) > 0.0f) {
        --backOff;
        // Pressed to an obstacle the character moves no way but off it: the way with the most
        // room round it, against the way it was held.
        glm::vec2 stick = Sign(-lastStick);
        if (mapped) {
            float roomiest = -1.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    const glm::vec2 way{static_cast<float>(dx), static_cast<float>(dy)};
                    const glm::ivec2 f = fineOf(toCells(me + glm::normalize(way) * 0.6f));
                    if (f.x < 0 || f.y < 0 || f.x >= fw || f.y >= fh) continue;
                    const float room = clearance[static_cast<size_t>(f.y * fw + f.x)] -
                                       0.01f * glm::dot(glm::normalize(way), glm::normalize(lastStick));
                    if (room > roomiest) {
                        roomiest = room;
                        stick = way;
                    }
                }
        }
        lastStick = stick;
        lastExpected = speed * BACK_OFF_SECONDS;
        clock += BACK_OFF_SECONDS;
        return Move{stick, BACK_OFF_SECONDS};
    }

    for (Threat& t : threats) t.Cells = toCells(t.At);
    // A bigger boss on its heels: straight away from it, the way that leaves it farthest behind.
    if (mapped)
        for (const Threat& t : threats) {
            if (!t.Chasing || glm::distance(me, t.At) > 0.5f * (t.Scale + myScale) + FLEE_DISTANCE) continue;
            glm::vec2 bestWay{0.0f};
            float farthest = -1.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    const glm::vec2 way = glm::normalize(glm::vec2(static_cast<float>(dx), static_cast<float>(dy)));
                    const glm::ivec2 f = fineOf(toCells(me + way * 1.0f));
                    if (f.x < 0 || f.y < 0 || f.x >= fw || f.y >= fh) continue;
                    if (clearance[static_cast<size_t>(f.y * fw + f.x)] < myRadius) continue;
                    const float d = glm::distance(me + way * 1.0f, t.At);
                    if (d > farthest) {
                        farthest = d;
                        bestWay = {static_cast<float>(dx), static_cast<float>(dy)};
                    }
                }
            if (farthest < 0.0f) break;
            constexpr float FLEE_SECONDS = 0.15f;
            lastStick = bestWay;
            lastExpected = speed * FLEE_SECONDS;
            clock += FLEE_SECONDS;
            return Move{bestWay, FLEE_SECONDS};
        }

    // The walk from the character to every fine cell: clear cells cost their length, tight ones,
    // held ones and those near a bigger boss cost more; inside an obstacle nothing goes.
    // Where the body doesn't fit nothing goes. When that leaves no prey in reach (the character
    // got in somewhere the map makes look tighter than it is), it tries again a little tighter.
    std::vector<float> cost;
    std::vector<int> cameFrom;
    glm::ivec2 start{0};
    float slack = FIT_SLACK;
    const auto search = [&] {
        const glm::vec2 meCells = toCells(me);
        start = fineOf(meCells);
        start = {std::clamp(start.x, 0, fw - 1), std::clamp(start.y, 0, fh - 1)};
        const float need = myRadius + MARGIN;
        // Close round where it stands (pressed to an obstacle, say) no tighter than that spot.
        const float fits = myRadius - slack;
        const float hereRoom = ClearanceAt(meCells);
        const auto penalty = [&](int index, glm::ivec2 f) {
            const float c = clearance[static_cast<size_t>(index)];
            const float least = glm::distance(centreOf(f), meCells) < 1.0f ? std::min(fits, hereRoom - 0.05f) : fits;
            if (c <= std::max(least, 0.02f)) return NO_PATH;
            float p = c < need ? TIGHT_COST : 1.0f;
            if (heldUntil[static_cast<size_t>(index)] > now) p = std::max(p, HELD_COST);
            const glm::vec2 at = centreOf(f);
            for (const Threat& t : threats) {
                const float d = glm::distance(at, t.Cells);
                if (d < t.Reach)
                    p = std::max(p, THREAT_COST);
                else if (d < 2.0f * t.Reach)
                    p = std::max(p, NEAR_THREAT_COST);
            }
            return p;
        };
        cost.assign(static_cast<size_t>(fw * fh), NO_PATH);
        cameFrom.assign(cost.size(), -1);
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        const int first = start.y * fw + start.x;
        cost[static_cast<size_t>(first)] = 0.0f;
        cameFrom[static_cast<size_t>(first)] = first;
        open.push({0.0f, first});
        while (!open.empty()) {
            const auto [c, index] = open.top();
            open.pop();
            if (c > cost[static_cast<size_t>(index)]) continue;
            const glm::ivec2 at{index % fw, index / fw};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    const glm::ivec2 n{at.x + dx, at.y + dy};
                    if (n.x < 0 || n.y < 0 || n.x >= fw || n.y >= fh) continue;
                    const int ni = n.y * fw + n.x;
                    // No cutting a corner of an obstacle on the diagonal.
                    if (dx != 0 && dy != 0 &&
                        (clearance[static_cast<size_t>(at.y * fw + n.x)] <= 0.02f ||
                         clearance[static_cast<size_t>(n.y * fw + at.x)] <= 0.02f))
                        continue;
                    const float p = penalty(ni, n);
                    if (p == NO_PATH) continue;
                    const float next = c + (dx != 0 && dy != 0 ? 1.41421356f : 1.0f) * p;
                    if (next < cost[static_cast<size_t>(ni)]) {
                        cost[static_cast<size_t>(ni)] = next;
                        cameFrom[static_cast<size_t>(ni)] = index;
                        open.push({next, ni});
                    }
                }
        }
    };
    // The walk to a creature ends at the nearest fine cell from which the character touches it.
    const auto walkTo = [&](const Creature& c) -> std::pair<float, int> {
        if (!mapped) return {glm::distance(c.At, me) / cellSize * FINE, -1};
        const glm::vec2 at = toCells(c.At);
        // The two triggers touch: a little short of that, so a stretch ends inside it.
        const float reach = std::max(0.85f * (eatRadius + c.Radius) / cellSize, 0.5f);
        const glm::ivec2 centre = fineOf(at);
        const int span = static_cast<int>(std::ceil(reach * FINE));
        std::pair<float, int> best{NO_PATH, -1};
        for (int b = centre.y - span; b <= centre.y + span; ++b)
            for (int a = centre.x - span; a <= centre.x + span; ++a) {
                if (a < 0 || b < 0 || a >= fw || b >= fh) continue;
                if (glm::distance(centreOf({a, b}), at) > reach) continue;
                const float c2 = cost[static_cast<size_t>(b * fw + a)];
                if (c2 < best.first) best = {c2, b * fw + a};
            }
        return best;
    };
    std::vector<std::pair<float, int>> walks;
    for (const float tighter : SQUEEZE_SLACKS) {
        slack = tighter;
        if (mapped) search();
        walks.clear();
        for (const Creature& c : edible) walks.push_back(walkTo(c));
        if (std::any_of(walks.begin(), walks.end(), [](const auto& w) { return w.first < NO_PATH; })) break;
    }
    const auto score = [&](size_t i) { return walks[i].first * (edible[i].Goal ? GOAL_PREFERENCE : 1.0f); };

    // The prey chosen before, where it stands now, and the best one to go for.
    std::optional<size_t> current, best;
    if (prey)
        for (size_t i = 0; i < edible.size(); ++i)
            if (glm::distance(edible[i].At, *prey) < SAME_PREY &&
                (!current || glm::distance(edible[i].At, *prey) < glm::distance(edible[*current].At, *prey)))
                current = i;
    for (size_t i = 0; i < edible.size(); ++i)
        if (walks[i].first < NO_PATH && !IsShunned(edible[i].At) && (!best || score(i) < score(*best))) best = i;
    if (!best) {
        shunned.clear();  // everything left was given up on: try again
        for (size_t i = 0; i < edible.size(); ++i)
            if (!best || score(i) < score(*best)) best = i;
    }
    size_t chosen = *best;
    if (current && walks[*current].first < NO_PATH && score(*best) > score(*current) * SWITCH_RATIO) chosen = *current;
    if (!current || chosen != *current) {
        bestCost = NO_PATH;
        secondsWithoutGain = 0.0f;
    }
    prey = edible[chosen].At;
    const float walk = walks[chosen].first;
    if (walk + 0.2f < bestCost) {
        bestCost = walk;
        secondsWithoutGain = 0.0f;
    } else if (secondsWithoutGain >= NO_GAIN_SECONDS) {
        Shun(edible[chosen].At, SHUN_SECONDS);
        prey.reset();
    }

    // Along the walk, or straight at the prey once there.
    glm::vec2 stick{0.0f};
    float seconds = maxSeconds;
    const int end = walks[chosen].second;
    if (mapped && end >= 0 && end != start.y * fw + start.x) {
        std::vector<int> path{end};
        while (path.back() != start.y * fw + start.x) path.push_back(cameFrom[static_cast<size_t>(path.back())]);
        std::reverse(path.begin(), path.end());
        const auto cellAt = [fw](int index) { return glm::ivec2{index % fw, index / fw}; };
        // The farthest point of the walk, a few cells ahead at most, that the body reaches in
        // a straight line without touching an obstacle: the stick points there.
        const glm::vec2 meCells = toCells(me);
        const float fits = std::min(myRadius - slack, ClearanceAt(meCells) - 0.02f);
        const auto straight = [&](glm::vec2 to) {
            const int samples = std::max(1, static_cast<int>(std::ceil(glm::distance(meCells, to) / 0.2f)));
            for (int i = 1; i <= samples; ++i)
                if (ClearanceAt(glm::mix(meCells, to, static_cast<float>(i) / static_cast<float>(samples))) < fits)
                    return false;
            return true;
        };
        size_t aim = 1;
        for (size_t i = 1; i < path.size(); ++i) {
            const glm::vec2 at = centreOf(cellAt(path[i]));
            if (glm::distance(at, meCells) > LOOK_AHEAD) break;
            if (straight(at)) aim = i;
        }
        const glm::vec2 towards = toWorld(centreOf(cellAt(path[aim]))) - me;
        stick = glm::length(towards) > 1e-4f ? glm::normalize(towards) : glm::vec2{0.0f};
        seconds = std::clamp(glm::length(towards) / speed, MIN_SECONDS, maxSeconds);
    } else {
        const glm::vec2 towards = edible[chosen].At - me;
        stick = glm::length(towards) > 1e-4f ? glm::normalize(towards) : glm::vec2{0.0f};
        seconds = std::clamp(glm::length(towards) / speed, MIN_SECONDS, maxSeconds);
    }
    if (glm::length(stick) < 1e-4f) stick = {1.0f, 0.0f};
    lastStick = stick;
    lastExpected = speed * seconds;
    clock += seconds;
    secondsWithoutGain += seconds;
    return Move{stick, seconds};
}

}  // namespace testing_support
