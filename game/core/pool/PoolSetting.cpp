/*
 * Turns the entries of the pool catalogue into shared settings, and builds and switches off the
 * objects those settings describe. Load parses the file and passes it to the catalogue's Read,
 * which has each entry built by PoolSetting::Read. Features then look a setting up by name, and
 * Create makes an object that is linked back to its setting. Problems met on the way gather in one
 * reader, which Load logs once at the end.
 */
#include "game/core/pool/PoolSetting.h"

#include "game/core/pool/LitePool.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"

namespace kuvo {

LitePool* PoolSetting::Create() {
    engine::GameObject* object = engine::Instantiate(prefab, nullptr, !BuildsInactive());
    if (object == nullptr) return nullptr;
    object->SetActive(false);
    if (object->GetName() != prefab) object->SetName(prefab);
    // A template may bring its own LitePool; that one is reused, and one is added only when there
    // is none.
    LitePool* item = object->GetComponent<LitePool>();
    if (item == nullptr) item = &object->AddComponent<LitePool>();
    // shared_from_this needs a setting that a shared_ptr already owns, as those from Read are;
    // otherwise it throws std::bad_weak_ptr.
    item->setting = shared_from_this();
    return item;
}

// Taking an object leaves it inactive too, so leaving the pool does not by itself switch it on.
void PoolSetting::OnGet(LitePool& item) { item.GetGameObject().SetActive(false); }
void PoolSetting::OnRelease(LitePool& item) { item.GetGameObject().SetActive(false); }
void PoolSetting::OnDestroyPoolObject(LitePool& item) { engine::Destroy(&item.GetGameObject()); }

std::shared_ptr<PoolSetting> PoolSetting::Read(const Json& entry, AssetReader& reader) {
    static const KindRegistry<PoolSetting> kinds = [] {
        KindRegistry<PoolSetting> r;
        r.Register("EffectPool", [](const Json&, AssetReader&) { return std::make_unique<EffectPool>(); });
        r.Register("TilePoolSetting", [](const Json&, AssetReader&) { return std::make_unique<TilePoolSetting>(); });
        r.Register("UIItemPool", [](const Json&, AssetReader&) { return std::make_unique<UIItemPool>(); });
        return r;
    }();
    std::shared_ptr<PoolSetting> setting = kinds.Create(entry, reader);
    if (setting == nullptr) return nullptr;
    setting->Id = reader.ReadGuid(entry, "Id");
    setting->Name = reader.ReadString(entry, "Name");
    // The field's initial value is passed along as the fallback, here PoolType::Tile, and likewise
    // below for Lifetime and AutoHide.
    setting->type = reader.ReadEnum(entry, "type", setting->type);
    setting->prefab = reader.ReadString(entry, "prefab");
    setting->Lifetime = reader.ReadFloat(entry, "Lifetime", setting->Lifetime);
    setting->AutoHide = reader.ReadBool(entry, "AutoHide", setting->AutoHide);
    return setting;
}

std::shared_ptr<PoolSetting> PoolCatalogue::Find(std::string_view name) const {
    for (const auto& s : Settings)
        if (s != nullptr && s->Name == name) return s;
    engine::Debug::LogErrorFormat("Can't find PoolSetting with id: {}", name);
    return nullptr;
}

PoolCatalogue PoolCatalogue::Read(const Json& document, AssetReader& reader) {
    PoolCatalogue catalogue;
    reader.Within("factory", [&] {
        // A missing factory section is read as an empty object, so the three numbers go through
        // the same fallback path as a section with missing keys.
        const Json& factory = document.contains("factory") ? document["factory"] : Json::object();
        catalogue.CheckPool = reader.ReadBool(factory, "CheckPool", catalogue.CheckPool);
        catalogue.Capacity = reader.ReadInt(factory, "Capacity", catalogue.Capacity);
        catalogue.maxSize = reader.ReadInt(factory, "maxSize", catalogue.maxSize);
    });
    reader.ForEach(document, "Settings", [&](const Json& entry) {
        if (auto setting = PoolSetting::Read(entry, reader)) catalogue.Settings.push_back(std::move(setting));
    });
    return catalogue;
}

PoolCatalogue PoolCatalogue::Load(const std::filesystem::path& contentDir) {
    AssetReader reader{std::string(FILE_NAME)};
    PoolCatalogue catalogue;
    std::optional<Json> document = reader.LoadFile(contentDir / FILE_NAME);
    if (document && document->is_object()) catalogue = Read(*document, reader);
    else if (document) reader.AddProblem("is not a JSON object");
    reader.LogProblems();
    return catalogue;
}

}  // namespace kuvo
