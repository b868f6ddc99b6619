#pragma once
// A small player for the tests that play whole levels: it reads the state dump and steers the
// character towards a creature it may eat (one a goal still counts first, any other to grow), away
// from bosses bigger than itself. It walks a lattice four times finer than the map's cells, only
// where the character's current body fits, picks its prey by the length of the walk there, and
// points the stick (at any angle, as a thumb does) at the farthest point of the walk it reaches in
// a straight line. It backs off and plans again round whatever holds it where the map shows nothing.
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class SteeringBot {
public:
    struct Move {
        glm::vec2 Stick;  // a unit vector: the way in the world, x and z
        float Seconds;    // how long to hold it before asking again
    };

    // The stick for the next stretch of play, or nothing when there is nothing to eat (or no
    // living character).
    std::optional<glm::vec2> Next(const nlohmann::json& dump);
    // The stick and how long to hold it, at most `maxSeconds`: shorter where the way turns, so the
    // character doesn't run past a corner into an obstacle.
    std::optional<Move> Plan(const nlohmann::json& dump, float maxSeconds);

private:
    struct Shunned {
        glm::vec2 At;
        float Until;  // on the bot's clock
    };

    void ReadMap(const nlohmann::json& grid);
    // How far (in map cells) a point of the map stands from the nearest obstacle or border.
    float ClearanceAt(glm::vec2 cells) const;
    void Shun(glm::vec2 at, float seconds);
    bool IsShunned(glm::vec2 at) const;

    // The map, read once: rows as the dump has them, and per fine cell how far (in map cells) its
    // centre stands from the nearest obstacle or border.
    std::vector<std::string> rows;
    glm::vec2 origin{0.0f}, stepX{1.0f, 0.0f}, stepY{0.0f, 1.0f};
    int width = 0, height = 0;
    std::vector<float> clearance;
    std::vector<int> heldUntil;  // per fine cell, until when (tenths of the clock) it counts as held

    float clock = 0.0f;              // seconds of the moves handed out
    std::optional<glm::vec2> prey;   // where the chosen prey stood last
    float bestCost = 1e9f;           // the shortest walk to it so far
    float secondsWithoutGain = 0.0f;
    std::vector<Shunned> shunned;  // prey given up on, for a while
    std::vector<std::pair<glm::vec2, int>> givenUp;  // where, and how often
    std::optional<glm::vec2> stallFrom;  // where it stood at the last look for a stall
    float stallCheckAt = 0.0f;
    glm::vec2 lastPosition{1e9f};
    glm::vec2 lastStick{0.0f};
    float lastExpected = 0.0f;  // how far the last move should have carried the character
    int heldMoves = 0;          // moves in a row that carried it much less than that
    int backOff = 0;            // moves left of backing off
};

}  // namespace testing_support
