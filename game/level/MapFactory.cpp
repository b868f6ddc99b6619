/*
 * Turns level-list text into map records: GetListMap parses the text, checks that it is a filled
 * array of objects and hands each element to ReadMap. The readers descend through Fields::Array
 * from map to area to obstacle, enemy and boss, wrapping each JSON object in its own Fields. A
 * wrong field value leaves its target untouched and adds a line to one shared problem list,
 * whereas a wrong document shape discards the whole result.
 */
#include "game/level/MapFactory.h"

#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace kuvo {
namespace {

using LevelJson = nlohmann::json;

// The cast to unsigned char matters because std::tolower is undefined for negative values, which
// non-ASCII bytes can have where char is signed.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One JSON object seen through its keys without regard to case; a later key wins over an
// earlier one that differs only in case.
class Fields {
public:
    // Needs a JSON object, since it.key() throws on other kinds; the callers check first. Entries
    // point into the parsed document, so a Fields must not outlive it.
    Fields(const LevelJson& object, std::string path, std::vector<std::string>& problems)
        : path(std::move(path)), problems(problems) {
        // nlohmann's default object iterates in sorted key order, not document order. With both
        // "Amount" and "amount" present, the uppercase spelling comes first and "amount" replaces
        // it, wherever each stood in the text.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string key = Lower(it.key());
            bool replaced = false;
            for (auto& entry : entries)
                if (entry.first == key) { entry.second = &it.value(); replaced = true; }
            if (!replaced) entries.emplace_back(key, &it.value());
        }
    }

    // Null when the key is missing or its value is null.
    const LevelJson* Find(std::string_view name) const {
        const std::string key = Lower(name);
        for (const auto& [k, v] : entries)
            if (k == key) return v->is_null() ? nullptr : v;
        return nullptr;
    }

    // Writes to out only on success. A number written as 3.0 is parsed as floating point, so it is
    // reported.
    void Int(std::string_view name, int& out) const {
        const LevelJson* v = Find(name);
        if (v == nullptr) return;
        if (v->is_number_integer()) {
            const auto value = v->get<long long>();
            // Compared as long long before narrowing: 3000000000 is above the int maximum of
            // 2147483647 and goes to Report instead of wrapping.
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                out = static_cast<int>(value);
                return;
            }
        } else if (v->is_number_unsigned()) {
            // too large for an int: reported below
        } else if (v->is_string()) {
            const std::string& s = v->get_ref<const std::string&>();
            int value = 0;
            auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
            // from_chars stops at the first character it can't use, so the pointer check demands
            // that the whole text was read: "12" gives 12, while "12a", " 12" and "+12" are
            // reported.
            if (!s.empty() && ec == std::errc() && ptr == s.data() + s.size()) { out = value; return; }
        }
        Report(name, *v, "a whole number");
    }

    void Float(std::string_view name, float& out) const {
        const LevelJson* v = Find(name);
        if (v == nullptr) return;
        if (v->is_number()) {
            const double value = v->get<double>();
            // A double beyond float range must not reach the cast, which would be undefined: 1e39
            // is reported, as the float maximum is about 3.4e38.
            if (std::isfinite(value) && std::abs(value) <= std::numeric_limits<float>::max()) {
                out = static_cast<float>(value);
                return;
            }
        }
        Report(name, *v, "a number");
    }

    void String(std::string_view name, std::string& out) const {
        const LevelJson* v = Find(name);
        if (v == nullptr) return;
        if (v->is_string()) { out = v->get<std::string>(); return; }
        // A number where a member name belongs reads as its text, as the number of the member.
        if (v->is_number_integer()) { out = std::to_string(v->get<long long>()); return; }
        Report(name, *v, "a text");
    }

    template <typename E>
    void Enum(std::string_view name, E& out) const {
        const LevelJson* v = Find(name);
        if (v == nullptr) return;
        std::optional<E> parsed;
        // Numbers become text so that EnumParse decides for both forms; if it refuses, out stays
        // as it was.
        if (v->is_number_integer()) parsed = EnumParse<E>(std::to_string(v->get<long long>()));
        else if (v->is_string()) parsed = EnumParse<E>(v->get_ref<const std::string&>());
        if (parsed) { out = *parsed; return; }
        Report(name, *v, "a member of its enumeration");
    }

    // Each object element read by `read`; null elements are skipped and reported.
    template <typename T, typename Read>
    void Array(std::string_view name, std::vector<T>& out, Read read) const {
        const LevelJson* v = Find(name);
        if (v == nullptr) return;
        if (!v->is_array()) { Report(name, *v, "an array"); return; }
        for (size_t i = 0; i < v->size(); ++i) {
            const LevelJson& element = (*v)[i];
            // The index is the position in the document: in [{}, null, {}] the last element is
            // reported as [2] although it becomes the second item stored.
            const std::string elementPath = fmt::format("{}.{}[{}]", path, name, i);
            if (!element.is_object()) {
                problems.push_back(fmt::format("{}: expected an object, found {}", elementPath, engine::Debug::Excerpt(element.dump(), 40)));
                continue;
            }
            T item{};
            read(Fields(element, elementPath, problems), item);
            out.push_back(std::move(item));
        }
    }

private:
    void Report(std::string_view name, const LevelJson& value, std::string_view expected) const {
        problems.push_back(fmt::format("{}.{}: expected {}, found {}; default kept", path, name, expected,
                                       engine::Debug::Excerpt(value.dump(), 40)));
    }

    std::string path;
    // Held by reference and passed to nested Fields, so problems from all depths land in one list
    // in reading order.
    std::vector<std::string>& problems;
    std::vector<std::pair<std::string, const LevelJson*>> entries;
};

void ReadObstacle(const Fields& f, ObstacleLayer& o) {
    f.Enum("layerType", o.layerType);
    f.Enum("obstacleTile", o.obstacleTile);
    f.Int("Amount", o.Amount);
    f.Float("Size", o.Size);
}

void ReadEnemy(const Fields& f, MapEnemy& e) {
    f.Enum("enemyType", e.enemyType);
    f.Int("Amount", e.Amount);
    f.Int("level", e.level);
}

void ReadBoss(const Fields& f, MapBoss& b) {
    f.Enum("bossType", b.bossType);
    f.Int("Amount", b.Amount);
    f.Int("level", b.level);
}

void ReadArea(const Fields& f, MapArea& a) {
    f.Array("Tiles", a.Tiles, ReadObstacle);
    f.Array("Enemies", a.Enemies, ReadEnemy);
    f.Array("Bosses", a.Bosses, ReadBoss);
}

void ReadTarget(const Fields& f, ITarget& t) {
    f.Enum("targetType", t.targetType);
    f.String("Type", t.Type);
    f.Int("Amount", t.Amount);
}

void ReadReward(const Fields& f, MapReward& r) {
    f.Enum("rewardType", r.rewardType);
    f.String("itemType", r.itemType);
    f.Int("Amount", r.Amount);
}

// Names are matched without regard to case and appear in this spelling in problem paths, such as
// map[0].MapAreas[2].Enemies[1].level.
void ReadMap(const Fields& f, IMap& m) {
    f.Int("Index", m.Index);
    f.Int("Width", m.Width);
    f.Int("Height", m.Height);
    f.Enum("Tile", m.Tile);
    f.Enum("BorderTile", m.BorderTile);
    f.Enum("bgmType", m.bgmType);
    f.Int("Time", m.Time);
    f.Array("MapAreas", m.MapAreas, ReadArea);
    f.Array("Targets", m.Targets, ReadTarget);
    f.Array("Rewards", m.Rewards, ReadReward);
}

}  // namespace

std::optional<std::vector<IMap>> MapFactory::GetListMap(std::string_view data, std::vector<std::string>* problems) {
    std::vector<std::string> local;
    std::vector<std::string>& out = problems != nullptr ? *problems : local;

    // With exceptions off, malformed text yields a discarded value, which has to be tested before
    // anything else is asked of the document.
    const LevelJson document = LevelJson::parse(data.begin(), data.end(), nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        out.push_back("the document is not valid JSON");
        return std::nullopt;
    }
    if (!document.is_array()) {
        out.push_back("the document is not an array of map records");
        return std::nullopt;
    }
    if (document.empty()) {
        out.push_back("the document holds no map record");
        return std::nullopt;
    }
    std::vector<IMap> maps;
    maps.reserve(document.size());
    for (size_t i = 0; i < document.size(); ++i) {
        const LevelJson& element = document[i];
        if (!element.is_object()) {
            // One bad element drops the records already read. Its reason follows their field
            // problems, so the last entry tells why no list was returned.
            out.push_back(fmt::format("element {} is not a map record", i));
            return std::nullopt;
        }
        IMap map;
        ReadMap(Fields(element, fmt::format("map[{}]", i), out), map);
        maps.push_back(std::move(map));
    }
    return maps;
}

MapFactory MapFactory::Builder::Build() const {
    MapFactory factory;
    // On failure ListMap stays empty and Initialized false; Problems is written either way.
    if (auto maps = GetListMap(data, &factory.Problems)) {
        factory.ListMap = std::move(*maps);
        factory.Initialized = true;
    }
    return factory;
}

}  // namespace kuvo
