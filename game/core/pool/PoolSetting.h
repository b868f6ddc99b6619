#pragma once
// Authored settings of one pooled kind: which factory (type), which template (prefab, whose
// name keys the pool) and whether a spawned object returns itself after Lifetime seconds.
#include "game/core/content/AssetReader.h"
#include "game/core/types/PoolType.h"

#include <memory>
#include <string>
#include <vector>

namespace engine { class GameObject; }

namespace kuvo {

class LitePool;

class PoolSetting : public std::enable_shared_from_this<PoolSetting> {
public:
    virtual ~PoolSetting() = default;

    SerializableGuid Id;               // identity of the setting
    std::string Name;                  // how features refer to this setting
    PoolType type = PoolType::Tile;    // selects the factory
    std::string prefab;                // template name; keys the pool
    float Lifetime = 1.0f;             // seconds after activation before an auto-hiding object returns itself
    bool AutoHide = false;

    // Makes a new pooled object: the template instantiated at the root of the active scene,
    // inactive, named exactly as the template, with a LitePool that points back here.
    // Null when the template can't be made.
    virtual LitePool* Create();
    // Whether Create builds its object switched off from the start, so that nothing of it wakes
    // or is enabled (then at once disabled) before it is first placed. Objects whose Awake reads
    // how they stand when made (effects) are built switched on, as they always were.
    virtual bool BuildsInactive() const { return false; }
    virtual void OnGet(LitePool& item);
    virtual void OnRelease(LitePool& item);
    virtual void OnDestroyPoolObject(LitePool& item);

    // Makes a setting from an entry tagged "EffectPool", "TilePoolSetting" or "UIItemPool".
    static std::shared_ptr<PoolSetting> Read(const Json& entry, AssetReader& reader);
};

class EffectPool final : public PoolSetting {};
// The map's ground, blocks and decor: thousands made at once, none with an Awake of its own.
class TilePoolSetting final : public PoolSetting {
public:
    bool BuildsInactive() const override { return true; }
};
class UIItemPool final : public PoolSetting {};

// The pool catalogue of content/pools.json: the factory template's numbers and the settings.
struct PoolCatalogue {
    static constexpr std::string_view FILE_NAME = "pools.json";

    bool CheckPool = true;
    int Capacity = 10;
    int maxSize = 100;
    std::vector<std::shared_ptr<PoolSetting>> Settings;

    // The first setting with that name, or null (logged: "Can't find PoolSetting with id: ...").
    std::shared_ptr<PoolSetting> Find(std::string_view name) const;

    static PoolCatalogue Read(const Json& document, AssetReader& reader);
    // Reads the catalogue from the content folder; defaults and logged errors when it can't.
    static PoolCatalogue Load(const std::filesystem::path& contentDir);
};

}  // namespace kuvo
