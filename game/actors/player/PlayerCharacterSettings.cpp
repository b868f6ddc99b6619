/*
 * Turns a JSON document into the character's values and judges them. LoadFrom opens the file and
 * passes its object to Read, which starts from the member initialisers and fills in what the
 * document supplies; Check then looks for impossible values in the result. CheckContent reports
 * the outcome as sentences, while Shipped uses the same two steps to choose between the loaded
 * settings and Defaults, and keeps that choice for the rest of the process.
 */
#include "game/actors/player/PlayerCharacterSettings.h"

#include "engine/core/Debug.h"
#include "game/level/MapColor.h"

#include <fmt/format.h>

namespace kuvo {

// The first matching entry wins, so a second tint for the same family has no effect.
std::string PlayerCharacterSettings::FindFamilyColour(GroupCharacterType family) const {
    for (const FamilyTint& tint : FamilyTints)
        if (tint.Family == family) return tint.Colour;
    return "#ffffff";
}

std::string PlayerCharacterSettings::FindEffectSprite(AnimationType type) const {
    for (const EffectLook& effect : Effects)
        if (effect.Type == type) return effect.Sprite;
    return {};
}

// Fills only the two lists, because the numbers come from the member initialisers. A plain
// default-constructed object has no tints and would fail Check.
PlayerCharacterSettings PlayerCharacterSettings::Defaults() {
    PlayerCharacterSettings s;
    s.FamilyTints = {{GroupCharacterType::Vorla, "#b070ff"},
                     {GroupCharacterType::Grindle, "#ffa23a"},
                     {GroupCharacterType::Kappo, "#4fb0ff"}};
    s.Effects = {
        {AnimationType::Walk, "💨"}, {AnimationType::Eat, "✨"}, {AnimationType::Scale, "🌟"}, {AnimationType::Die, "💥"}};
    return s;
}

// Tints and effects are appended to empty lists, not to those of Defaults(), so a document has to
// bring its own; Check names each family left without a tint.
PlayerCharacterSettings PlayerCharacterSettings::Read(const Json& document, AssetReader& reader) {
    PlayerCharacterSettings s;
    // A section that is absent or isn't an object is passed over, and its members keep their
    // initial values.
    if (const auto found = document.find("PlayerMover"); found != document.end() && found->is_object()) {
        reader.Within("PlayerMover", [&] {
            PlayerMoverSetting& m = s.PlayerMover;
            m.stepHeightRatio = reader.ReadFloat(*found, "stepHeightRatio", m.stepHeightRatio);
            m.colliderHeight = reader.ReadFloat(*found, "colliderHeight", m.colliderHeight);
            m.colliderThickness = reader.ReadFloat(*found, "colliderThickness", m.colliderThickness);
            if (const auto offset = found->find("colliderOffset"); offset != found->end() && offset->is_object()) {
                reader.Within("colliderOffset", [&] {
                    m.colliderOffset.x = reader.ReadFloat(*offset, "x", 0.0f);
                    m.colliderOffset.y = reader.ReadFloat(*offset, "y", 0.0f);
                    m.colliderOffset.z = reader.ReadFloat(*offset, "z", 0.0f);
                });
            }
        });
    }
    if (const auto found = document.find("Motion"); found != document.end() && found->is_object()) {
        reader.Within("Motion", [&] {
            PlayerMotionSetting& m = s.Motion;
            m.movementSpeed = reader.ReadFloat(*found, "movementSpeed", m.movementSpeed);
            m.gravity = reader.ReadFloat(*found, "gravity", m.gravity);
            m.groundFriction = reader.ReadFloat(*found, "groundFriction", m.groundFriction);
            m.useLocalMomentum = reader.ReadBool(*found, "useLocalMomentum", m.useLocalMomentum);
        });
    }
    s.EatTriggerRadius = reader.ReadFloat(document, "EatTriggerRadius", s.EatTriggerRadius);
    s.BodyHeight = reader.ReadFloat(document, "BodyHeight", s.BodyHeight);
    reader.ForEachObject(document, "FamilyTints", [&](const Json& entry) {
        FamilyTint tint;
        // An entry is kept only when both parts can be taken. The colour isn't even read once the
        // family has failed.
        if (reader.TakeEnum(entry, "Family", tint.Family) &&
            reader.TakeString(entry, "Colour", tint.Colour, AssetReader::Need::Required))
            s.FamilyTints.push_back(std::move(tint));
    });
    reader.ForEachObject(document, "Effects", [&](const Json& entry) {
        EffectLook effect;
        if (reader.TakeEnum(entry, "Type", effect.Type) &&
            reader.TakeString(entry, "Sprite", effect.Sprite, AssetReader::Need::Required))
            s.Effects.push_back(std::move(effect));
    });
    return s;
}

std::optional<PlayerCharacterSettings> PlayerCharacterSettings::LoadFrom(const std::filesystem::path& contentDir,
                                                                         std::vector<std::string>* problems) {
    AssetReader reader{std::string(FILE_NAME)};
    std::optional<PlayerCharacterSettings> settings;
    // Without a usable object, settings stays empty. Finish must run in that case too, as it is
    // the only call here that receives the caller's problems list.
    if (const auto document = reader.LoadObjectFile(contentDir / FILE_NAME)) settings = Read(*document, reader);
    return reader.Finish(std::move(settings), problems);
}

// The range tests are written as negated conditions so that NaN is reported too: every comparison
// with NaN is false, so a plain `colliderHeight <= 0` would let it pass.
std::vector<std::string> PlayerCharacterSettings::Check() const {
    std::vector<std::string> out;
    const PlayerMoverSetting& m = PlayerMover;
    // 1 is excluded because the step zone would then take the full height: at height 2, a ratio of
    // 0.1 leaves 1.8 for the capsule, a ratio of 1 leaves nothing.
    if (!(m.stepHeightRatio >= 0.0f && m.stepHeightRatio < 1.0f))
        out.push_back(fmt::format("the mover's stepHeightRatio {} is outside [0, 1)", m.stepHeightRatio));
    if (!(m.colliderHeight > 0.0f))
        out.push_back(fmt::format("the mover's colliderHeight {} is not positive", m.colliderHeight));
    if (!(m.colliderThickness > 0.0f))
        out.push_back(fmt::format("the mover's colliderThickness {} is not positive", m.colliderThickness));
    if (!(Motion.gravity >= 0.0f) || !(Motion.groundFriction >= 0.0f))
        out.push_back("the motion's gravity and groundFriction must not be negative");
    if (!(EatTriggerRadius > 0.0f)) out.push_back("EatTriggerRadius must be positive");
    if (!(BodyHeight > 0.0f)) out.push_back("BodyHeight must be positive");
    for (const FamilyTint& tint : FamilyTints)
        if (!ParseMapColor(tint.Colour))
            out.push_back(fmt::format("the tint of {} is no colour", EnumName(tint.Family)));
    // The families are listed by hand, so a new one is checked only once it is added here, and it
    // then needs a tint in Defaults() as well.
    for (GroupCharacterType family :
         {GroupCharacterType::Vorla, GroupCharacterType::Grindle, GroupCharacterType::Kappo}) {
        bool found = false;
        for (const FamilyTint& tint : FamilyTints) found |= tint.Family == family;
        if (!found) out.push_back(fmt::format("the family {} has no tint", EnumName(family)));
    }
    for (const EffectLook& effect : Effects)
        if (effect.Sprite.empty()) out.push_back(fmt::format("the {} effect has no picture", EnumName(effect.Type)));
    return out;
}

// Load problems and impossible values are not mixed, since Check needs a loaded object. The
// fallback sentence keeps a failed load from returning an empty list, which would read as success.
std::vector<std::string> PlayerCharacterSettings::CheckContent(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    const std::optional<PlayerCharacterSettings> settings = LoadFrom(contentDir, &problems);
    if (!settings) return problems.empty() ? std::vector<std::string>{"player_character.json can't be read"} : problems;
    return settings->Check();
}

const PlayerCharacterSettings& PlayerCharacterSettings::Shipped() {
    // Initialised once, even when several threads call at the same time. Later edits to the file
    // are not picked up, and the reference stays valid until static destruction at exit.
    static const PlayerCharacterSettings shipped = [] {
        std::optional<PlayerCharacterSettings> loaded = LoadFrom(AssetReader::ContentDirectory());
        // One impossible value rejects the whole file; loaded and built-in values are never
        // combined.
        if (loaded && loaded->Check().empty()) return *loaded;
        engine::Debug::LogError("Error: player_character.json can't be used; the built-in character values apply");
        return Defaults();
    }();
    return shipped;
}

}  // namespace kuvo
