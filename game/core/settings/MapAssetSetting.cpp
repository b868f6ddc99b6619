/*
 * Parses the map art catalogue from JSON and answers lookups of tiles, obstacles, borders, decor
 * and shadows. A small reader wraps each JSON value with its path and a shared problem list, so
 * bad members are reported while their defaults stay in place. Parsing fills the lists in authored
 * order; Initialize can then index the ground sets. Lookups return pointers into the catalogue,
 * which must therefore outlive them and stay unchanged. A separate check lists the sets that lack
 * some part of their look.
 */
#include "game/core/settings/MapAssetSetting.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/core/pool/PoolSetting.h"
#include "game/core/types/EnumNames.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace kuvo {
namespace {

using LevelJson = nlohmann::json;

// Reads members of one entry, reporting a wrong kind of value under the entry's path.
class Entry {
public:
    // Keeps references to the JSON value and the problem list, so an Entry mustn't outlive either;
    // the path is its own copy.
    Entry(const LevelJson& json, std::string path, std::vector<std::string>& problems)
        : json(json), path(std::move(path)), problems(problems) {}

    bool IsObject() const {
        if (json.is_object()) return true;
        problems.push_back(fmt::format("{}: expected an object; entry skipped", path));
        return false;
    }
    // An explicit JSON null counts as absent, so the default stays and no wrong-kind problem is
    // reported. A value that isn't an object has no members to find and gives null too.
    const LevelJson* Find(const char* key) const {
        auto it = json.find(key);
        return it == json.end() || it->is_null() ? nullptr : &*it;
    }
    // `out` changes only when the member is a string, so the caller's initial value serves as the
    // default; Number and Flag work the same way.
    void Text(const char* key, std::string& out) const {
        if (const LevelJson* v = Find(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Report(key, "a text");
        }
    }
    void Number(const char* key, float& out) const {
        if (const LevelJson* v = Find(key)) {
            // Whole numbers pass as well: a Lifetime written as 2 is read as 2.0.
            if (v->is_number()) out = v->get<float>();
            else Report(key, "a number");
        }
    }
    void Flag(const char* key, bool& out) const {
        if (const LevelJson* v = Find(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Report(key, "true or false");
        }
    }
    // False means `out` is untouched, either because the member is absent or because its value
    // doesn't parse. Only the second case is reported here; callers that need the member report
    // the first themselves.
    template <typename E> bool Enum(const char* key, E& out) const {
        const LevelJson* v = Find(key);
        if (v == nullptr) return false;
        std::optional<E> parsed;
        // Integers go through the same text parser as names, so 3 is looked up as "3". A fraction
        // such as 1.5 matches neither branch and is reported.
        if (v->is_string()) parsed = EnumParse<E>(v->get_ref<const std::string&>());
        else if (v->is_number_integer()) parsed = EnumParse<E>(std::to_string(v->get<long long>()));
        if (parsed) { out = *parsed; return true; }
        Report(key, "a member of its enumeration");
        return false;
    }
    template <typename F> void Each(const char* key, F read) const {
        const LevelJson* v = Find(key);
        if (v == nullptr) return;
        if (!v->is_array()) { Report(key, "an array"); return; }
        // Elements are passed on whatever their kind, so each callback checks IsObject itself. The
        // index goes into the path: the third ground set is reported as
        // map_assets.TileSettings[2].
        for (size_t i = 0; i < v->size(); ++i) read(Entry((*v)[i], fmt::format("{}.{}[{}]", path, key, i), problems));
    }
    // Always returns a value. When the pool is missing or unusable, its prefab is empty or its
    // Setting null, and the owning entry is still kept by the caller.
    MapPoolSetting Pool(const char* key) const {
        MapPoolSetting pool;
        if (const LevelJson* v = Find(key)) Entry(*v, path + "." + key, problems).ReadPool(pool);
        else problems.push_back(fmt::format("{}.{}: missing pool setting", path, key));
        return pool;
    }
    void ReadPool(MapPoolSetting& pool) const {
        if (!IsObject()) return;
        Enum("type", pool.type);
        Text("prefab", pool.prefab);
        Number("Lifetime", pool.Lifetime);
        Flag("AutoHide", pool.AutoHide);
        // Without a template name there is nothing to key the pool by, so Setting stays null.
        if (pool.prefab.empty()) {
            problems.push_back(fmt::format("{}: pool setting names no template", path));
            return;
        }
        // Built last, from the members already read, so that defaults left in `pool` carry over to
        // the pool setting too.
        auto setting = std::make_shared<TilePoolSetting>();
        setting->Name = pool.prefab;
        setting->type = pool.type;
        setting->prefab = pool.prefab;
        setting->Lifetime = pool.Lifetime;
        setting->AutoHide = pool.AutoHide;
        pool.Setting = std::move(setting);
    }
    // Reads the members shared by all layer kinds; ReadLayerSetting calls it after the members of
    // the chosen kind.
    void ReadLayer(LayerSetting& layer) const {
        Text("texture", layer.texture);
        Text("sprite", layer.sprite);
        layer.Prefab = Pool("Prefab");
    }
    const std::string& GetPath() const { return path; }
    std::vector<std::string>& Problems() const { return problems; }

private:
    // Call only after Find has returned the member: indexing a const JSON object with an absent
    // key is undefined behaviour.
    void Report(const char* key, const char* expected) const {
        problems.push_back(fmt::format("{}.{}: expected {}, found {}", path, key, expected, engine::Debug::Excerpt(json[key].dump())));
    }
    const LevelJson& json;
    std::string path;
    std::vector<std::string>& problems;
};

// "$type" picks the kind of a layer setting; without it the list's usual kind is taken.
std::unique_ptr<LayerSetting> ReadLayerSetting(const Entry& e, std::string_view defaultKind) {
    if (!e.IsObject()) return nullptr;
    std::string kind(defaultKind);
    // The usual kind also stays when "$type" isn't a string, though that is reported.
    e.Text("$type", kind);
    std::unique_ptr<LayerSetting> out;
    if (kind == "ObstacleSetting") {
        auto s = std::make_unique<ObstacleSetting>();
        e.Enum("layerType", s->layerType);
        // An obstacle without a kind is reported but kept with ObstacleTile::None. A value that
        // doesn't parse yields two problems, one from Enum and one from here.
        if (!e.Enum("obstacleTile", s->obstacleTile))
            e.Problems().push_back(fmt::format("{}: names no obstacle kind", e.GetPath()));
        e.Number("DefaultSize", s->DefaultSize);
        out = std::move(s);
    } else if (kind == "PersistentTileSetting") {
        auto s = std::make_unique<PersistentTileSetting>();
        e.Enum("layerType", s->layerType);
        // Unlike an ObstacleSetting, a persistent tile may leave out its obstacle kind without a
        // report.
        e.Enum("obstacleTile", s->obstacleTile);
        out = std::move(s);
    } else if (kind == "BorderTileSetting") {
        auto s = std::make_unique<BorderTileSetting>();
        e.Enum("layerType", s->layerType);
        if (!e.Enum("borderTile", s->borderTile))
            e.Problems().push_back(fmt::format("{}: names no border set", e.GetPath()));
        out = std::move(s);
    } else if (kind == "LayerSetting") {
        // The plain kind has no members of its own and answers with the base class's defaults:
        // layer Tile, obstacle None, border Land.
        out = std::make_unique<LayerSetting>();
    } else {
        e.Problems().push_back(fmt::format("{}: unknown kind \"{}\"; entry skipped", e.GetPath(), engine::Debug::Excerpt(kind)));
        return nullptr;
    }
    e.ReadLayer(*out);
    return out;
}

}  // namespace

std::optional<MapAssetSetting> MapAssetSetting::Parse(std::string_view text, std::vector<std::string>* problems) {
    std::vector<std::string> local;
    // Gives the readers a list to write to even when the caller doesn't want the problems.
    std::vector<std::string>& out = problems != nullptr ? *problems : local;
    // The last argument turns exceptions off; malformed text gives a discarded value, which the
    // next test catches.
    const LevelJson json = LevelJson::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        out.push_back("the map asset settings are not a JSON object");
        return std::nullopt;
    }
    MapAssetSetting s;
    const Entry root(json, "map_assets", out);
    root.Each("TileSettings", [&](const Entry& e) {
        if (!e.IsObject()) return;
        TileSetting t;
        e.Enum("tileType", t.tileType);
        e.Text("texture", t.texture);
        t.TilePrefab = e.Pool("TilePrefab");
        s.TileSettings.push_back(std::move(t));
    });
    root.Each("layerTileSettings", [&](const Entry& e) {
        if (!e.IsObject()) return;
        LayerBorderTileSetting l;
        e.Enum("borderTile", l.borderTile);
        e.Each("layerSettings", [&](const Entry& p) {
            MapPoolSetting pool;
            p.ReadPool(pool);
            // Nameless pools are dropped, so that GetRandomLayerSetting can't draw a decor without
            // a template.
            if (!pool.prefab.empty()) l.layerSettings.push_back(std::move(pool));
        });
        s.layerTileSettings.push_back(std::move(l));
    });
    root.Each("layerObjectSettings", [&](const Entry& e) {
        // A null result means the entry was skipped. Keeping nulls out matters because the
        // obstacle and border lookups dereference every element unchecked.
        if (auto layer = ReadLayerSetting(e, "ObstacleSetting")) s.layerObjectSettings.push_back(std::move(layer));
    });
    root.Each("layerBorderSettings", [&](const Entry& e) {
        if (auto layer = ReadLayerSetting(e, "BorderTileSetting")) s.layerBorderSettings.push_back(std::move(layer));
    });
    root.Each("layerBorderTextures", [&](const Entry& e) {
        if (!e.IsObject()) return;
        BorderTexture b;
        e.Enum("borderTile", b.borderTile);
        // Unlike the other members, a Textures value that isn't an array and sprites that aren't
        // strings are passed over without a report.
        if (const LevelJson* list = e.Find("Textures"); list != nullptr && list->is_array())
            for (const LevelJson& sprite : *list)
                if (sprite.is_string()) b.Textures.push_back(sprite.get<std::string>());
        s.layerBorderTextures.push_back(std::move(b));
    });
    root.Each("EnvLayers", [&](const Entry& e) {
        if (!e.IsObject()) return;
        EnvLayerSetting env;
        e.Enum("layerType", env.layerType);
        e.Enum("envTile", env.envTile);
        e.Text("HorizontalSprite", env.HorizontalSprite);
        e.Text("VerticleSprite", env.VerticleSprite);
        e.Text("MapEnvShadow", env.MapEnvShadow);
        s.EnvLayers.push_back(std::move(env));
    });
    root.Each("DecorLooks", [&](const Entry& e) {
        if (!e.IsObject()) return;
        DecorLook look;
        e.Text("prefab", look.prefab);
        e.Text("sprite", look.sprite);
        s.DecorLooks.push_back(std::move(look));
    });
    return s;
}

std::optional<MapAssetSetting> MapAssetSetting::LoadFrom(const std::filesystem::path& contentDir,
                                                         std::vector<std::string>* problems) {
    std::vector<std::string> local;
    std::vector<std::string>& out = problems != nullptr ? *problems : local;
    const std::filesystem::path path = contentDir / FILE_NAME;
    std::ifstream file(path, std::ios::binary);
    std::optional<MapAssetSetting> result;
    // Marks where this load's problems begin: if the caller's list already holds two, `before` is
    // 2 and the loop below logs from index 2, leaving the older ones unlogged.
    const size_t before = out.size();
    if (!file) {
        out.push_back(fmt::format("{} can't be read", path.string()));
    } else {
        std::ostringstream text;
        text << file.rdbuf();
        result = Parse(text.str(), &out);
    }
    for (size_t i = before; i < out.size(); ++i) engine::Debug::LogErrorFormat("Error: map assets: {}", out[i]);
    return result;
}

const TileSetting* MapAssetSetting::GetTileSetting(TileType tileType) const {
    // The index is tried first and the plain list after it, so the lookup also works on a
    // catalogue that was parsed but not initialized.
    for (const auto& [type, setting] : DictTileSettings)
        if (type == tileType) return setting;
    for (const TileSetting& t : TileSettings)
        if (t.tileType == tileType) return &t;
    return nullptr;
}

// Keeps the first entry of each ground set, so the index and the plain scan agree. A repeated call
// adds no duplicates. The stored pointers refer to elements of TileSettings, so that list mustn't
// grow or be reordered afterwards.
void MapAssetSetting::Initialize() {
    for (const TileSetting& t : TileSettings) {
        bool known = false;
        for (const auto& entry : DictTileSettings) known = known || entry.first == t.tileType;
        if (!known) DictTileSettings.emplace_back(t.tileType, &t);
    }
}

const MapPoolSetting* MapAssetSetting::GetRandomLayerSetting(BorderTile borderTile) const {
    for (const LayerBorderTileSetting& l : layerTileSettings) {
        if (l.borderTile != borderTile) continue;
        // The first entry of the border set decides: if it is empty the answer is null, even when
        // a later entry for the same set has templates.
        if (l.layerSettings.empty()) return nullptr;
        // The list size is passed as the upper bound, so the draw relies on Range leaving that
        // bound out: three templates give Range(0, 3) and indices 0 to 2.
        return &l.layerSettings[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(l.layerSettings.size())))];
    }
    return nullptr;
}

const LayerSetting* MapAssetSetting::GetObstacleSetting(ObstacleTile obstacleTile) const {
    for (const auto& s : layerObjectSettings)
        if (s->GetObstacleTile() == obstacleTile) return s.get();
    return nullptr;
}

// Kinds that don't override GetBorderTile answer Land, so an obstacle authored in this list would
// match a search for Land.
const LayerSetting* MapAssetSetting::GetBorderObstacleSetting(BorderTile borderTile) const {
    for (const auto& s : layerBorderSettings)
        if (s->GetBorderTile() == borderTile) return s.get();
    return nullptr;
}

const std::string* MapAssetSetting::GetBorderTexture(BorderTile borderTile) const {
    for (const BorderTexture& b : layerBorderTextures) {
        if (b.borderTile != borderTile) continue;
        if (b.Textures.empty()) return nullptr;
        return &b.Textures[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(b.Textures.size())))];
    }
    return nullptr;
}

const EnvLayerSetting* MapAssetSetting::GetEnvLayerSetting(BorderTile envTile) const {
    for (const EnvLayerSetting& e : EnvLayers)
        if (e.envTile == envTile) return &e;
    return nullptr;
}

const std::string* MapAssetSetting::GetMapFlareShadow(std::optional<BorderTile> currentMapBorder) const {
    if (!currentMapBorder) return nullptr;
    const EnvLayerSetting* env = GetEnvLayerSetting(*currentMapBorder);
    // Points at the layer's text even when no shadow was authored, so a non-null result can still
    // be an empty string.
    return env != nullptr ? &env->MapEnvShadow : nullptr;
}

const MapAssetSetting::DecorLook* MapAssetSetting::FindDecorLook(std::string_view prefab) const {
    for (const DecorLook& d : DecorLooks)
        if (d.prefab == prefab) return &d;
    return nullptr;
}

// Walks every named member of the three enumerations and returns one message per gap; an empty
// result means nothing is lacking. It only reports and leaves the catalogue unchanged.
std::vector<std::string> MapAssetSetting::CheckComplete() const {
    std::vector<std::string> out;
    for (const auto& [tileType, name] : EnumTable<TileType>::Entries)
        if (GetTileSetting(tileType) == nullptr) out.push_back(fmt::format("no tile setting for ground set {}", name));
    for (const auto& [border, name] : EnumTable<BorderTile>::Entries) {
        if (GetEnvLayerSetting(border) == nullptr) out.push_back(fmt::format("no environment layer for border set {}", name));
        if (GetBorderObstacleSetting(border) == nullptr) out.push_back(fmt::format("no border obstacle for border set {}", name));
        const BorderTexture* textures = nullptr;
        // Looks up the first entry directly rather than through GetBorderTexture, which would draw
        // a random number; the decor search below does the same.
        for (const BorderTexture& b : layerBorderTextures) if (b.borderTile == border && !textures) textures = &b;
        if (textures == nullptr || textures->Textures.empty()) out.push_back(fmt::format("no border sprite for border set {}", name));
        const LayerBorderTileSetting* decor = nullptr;
        for (const LayerBorderTileSetting& l : layerTileSettings) if (l.borderTile == border && !decor) decor = &l;
        // The looks are checked only when there is decor. A template without a look that is used
        // by two border sets is reported once for each.
        if (decor == nullptr || decor->layerSettings.empty()) out.push_back(fmt::format("no decor for border set {}", name));
        else
            for (const MapPoolSetting& p : decor->layerSettings)
                if (FindDecorLook(p.prefab) == nullptr) out.push_back(fmt::format("decor template {} has no look", p.prefab));
    }
    // None stands for no obstacle, so it needs no setting.
    for (const auto& [obstacle, name] : EnumTable<ObstacleTile>::Entries)
        if (obstacle != ObstacleTile::None && GetObstacleSetting(obstacle) == nullptr)
            out.push_back(fmt::format("no obstacle setting for {}", name));
    return out;
}

}  // namespace kuvo
