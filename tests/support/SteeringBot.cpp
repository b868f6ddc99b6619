#include "tests/support/SteeringBot.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace testing_support {

namespace {

struct Creature {
    glm::vec2 At;
    float Size;
    bool Goal;
};

constexpr float THREAT_RADIUS = 7.0f;  // a bigger creature closer than this pushes the bot away
constexpr float GOAL_PREFERENCE = 0.5f;  // a goal's creature counts as this much nearer
constexpr int STILL_LIMIT = 3;           // steps without moving before a detour
constexpr int DETOUR_STEPS = 4;

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

std::optional<glm::vec2> SteeringBot::Next(const nlohmann::json& dump) {
    const auto& player = dump["player"];
    if (!player.is_object() || !player.value("alive", false)) return std::nullopt;
    const glm::vec2 me{player["position"]["x"].get<float>(), player["position"]["z"].get<float>()};
    const float mySize = player["currentSize"].get<float>();

    // The goals' creatures, by where they stand.
    std::vector<glm::vec2> goals;
    for (const auto& target : dump["level"]["targets"]) {
        if (target["left"].get<int>() <= 0) continue;
        for (const auto& creature : target["creatures"])
            goals.emplace_back(creature["x"].get<float>(), creature["z"].get<float>());
    }
    std::vector<Creature> creatures;
    for (const auto& creature : dump["level"]["creatures"]) {
        const glm::vec2 at{creature["x"].get<float>(), creature["z"].get<float>()};
        bool goal = false;
        for (const glm::vec2& g : goals) goal = goal || glm::distance(g, at) < 1e-3f;
        creatures.push_back({at, creature["size"].get<float>(), goal});
    }

    const Creature* prey = nullptr;
    float best = 1e9f;
    for (const Creature& c : creatures) {
        if (c.Size > mySize + 1e-4f) continue;
        const float score = glm::distance(c.At, me) * (c.Goal ? GOAL_PREFERENCE : 1.0f);
        if (score < best) {
            best = score;
            prey = &c;
        }
    }
    if (prey == nullptr) return std::nullopt;

    glm::vec2 way = prey->At - me;
    if (glm::length(way) > 1e-4f) way = glm::normalize(way);
    for (const Creature& c : creatures) {
        if (c.Size <= mySize + 1e-4f) continue;
        const glm::vec2 away = me - c.At;
        const float d = glm::length(away);
        if (d < THREAT_RADIUS && d > 1e-4f) way += away / d * (THREAT_RADIUS - d) / THREAT_RADIUS * 2.0f;
    }

    // Held by an obstacle: go round it to one side for a few steps, the other side next time.
    if (glm::distance(me, lastPosition) < 0.05f) ++stillSteps;
    else stillSteps = 0;
    lastPosition = me;
    if (stillSteps >= STILL_LIMIT && detourSteps == 0) {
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
    return glm::normalize(way);
}

}  // namespace testing_support
