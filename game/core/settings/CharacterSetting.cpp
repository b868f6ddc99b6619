#include "game/core/settings/CharacterSetting.h"

#include "game/core/extensions/NumberExtensions.h"

#include <cmath>

namespace kuvo {

float CharacterDisplayScale(float size) {
    if (!(size > 1.0f)) return 1.0f;
    return NumberExtensions::RoundTo(std::sqrt(size), 2);
}

ISetting ISetting::Read(const Json& entry, AssetReader& reader) {
    ISetting s;
    s.Id = reader.ReadGuid(entry, "Id");
    s.Level = reader.ReadInt(entry, "Level", s.Level);
    s.Size = reader.ReadFloat(entry, "Size", s.Size);
    s.Speed = reader.ReadFloat(entry, "Speed", s.Speed);
    s.Range = reader.ReadFloat(entry, "Range", s.Range);
    s.Point = reader.ReadInt(entry, "Point", s.Point);
    s.WanderTime = reader.ReadFloat(entry, "WanderTime", s.WanderTime);
    s.IdleTime = reader.ReadFloat(entry, "IdleTime", s.IdleTime);
    return s;
}

const ISetting* CharacterSetting::FindSettingByLevel(int level) const {
    for (const auto& s : settings)
        if (s != nullptr && s->Level == level) return s.get();
    return nullptr;
}

const ISetting* CharacterSetting::FindSettingBySize(float size) const {
    for (const auto& s : settings)
        if (s != nullptr && s->Size == size) return s.get();
    return nullptr;
}

void CharacterSetting::ReadCommon(const Json& entry, AssetReader& reader) {
    Name = reader.ReadString(entry, "Name");
    Desciption = reader.ReadString(entry, "Desciption");
    Icon = reader.ReadString(entry, "Icon");
    texture = reader.ReadString(entry, "texture");
    Prefab = reader.ReadString(entry, "Prefab");
    reader.ForEach(entry, "settings", [&](const Json& level) {
        if (level.is_null()) { settings.push_back(nullptr); return; }
        if (!level.is_object()) { reader.AddProblem("level entry is not an object"); settings.push_back(nullptr); return; }
        settings.push_back(std::make_unique<ISetting>(ISetting::Read(level, reader)));
    });
}

std::unique_ptr<CharacterSetting> CharacterSetting::Read(const Json& entry, AssetReader& reader) {
    static const KindRegistry<CharacterSetting> kinds = [] {
        KindRegistry<CharacterSetting> r;
        r.Register("PlayerSetting", [](const Json& e, AssetReader& rd) -> std::unique_ptr<CharacterSetting> {
            auto p = std::make_unique<PlayerSetting>();
            p->ReadCommon(e, rd);
            p->characterType = rd.ReadEnum(e, "characterType", p->characterType);
            p->groupCharacterType = rd.ReadEnum(e, "groupCharacterType", p->groupCharacterType);
            p->characterItemType = rd.ReadEnum(e, "characterItemType", p->characterItemType);
            p->unlockType = rd.ReadEnum(e, "unlockType", p->unlockType);
            p->Price = rd.ReadInt(e, "Price", p->Price);
            return p;
        });
        r.Register("EnemySetting", [](const Json& e, AssetReader& rd) -> std::unique_ptr<CharacterSetting> {
            auto p = std::make_unique<EnemySetting>();
            p->ReadCommon(e, rd);
            p->characterType = rd.ReadEnum(e, "characterType", p->characterType);
            p->enemyType = rd.ReadEnum(e, "enemyType", p->enemyType);
            p->Boss = rd.ReadBool(e, "Boss", p->Boss);
            return p;
        });
        r.Register("BossSetting", [](const Json& e, AssetReader& rd) -> std::unique_ptr<CharacterSetting> {
            auto p = std::make_unique<BossSetting>();
            p->ReadCommon(e, rd);
            p->characterType = rd.ReadEnum(e, "characterType", p->characterType);
            p->bossType = rd.ReadEnum(e, "bossType", p->bossType);
            p->Boss = rd.ReadBool(e, "Boss", p->Boss);
            return p;
        });
        return r;
    }();
    return kinds.Create(entry, reader);
}

}  // namespace kuvo
