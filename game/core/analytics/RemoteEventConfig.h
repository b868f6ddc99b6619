#pragma once
// Keys of remote values for the ad pacing and the online service. Nothing is fetched yet:
// the component is the place where a remote-configuration back end would plug in.
#include "game/core/types/EnumNames.h"

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace kuvo {

enum class ConfigType : int {
    AdBreakSettingConfig = 0, RewardAdTimeConfig = 1, AdSessionConfig = 2, ActiveDarvikID = 3, DarvikStepConfig = 4
};

template <> struct EnumTable<ConfigType> {
    static constexpr std::array Entries{
        std::pair{ConfigType::AdBreakSettingConfig, std::string_view("AdBreakSettingConfig")},
        std::pair{ConfigType::RewardAdTimeConfig, std::string_view("RewardAdTimeConfig")},
        std::pair{ConfigType::AdSessionConfig, std::string_view("AdSessionConfig")},
        std::pair{ConfigType::ActiveDarvikID, std::string_view("ActiveDarvikID")},
        std::pair{ConfigType::DarvikStepConfig, std::string_view("DarvikStepConfig")}
    };
};

class RemoteEventConfig : public engine::Component {
public:
    struct RemoteConfigEntry {
        ConfigType configType = ConfigType::AdBreakSettingConfig;
        std::string configKey;   // the remote key
    };
    std::vector<RemoteConfigEntry> remoteConfigs;

    // Waits one frame and ends (no back end yet). True once it has ended.
    void InitializeEventConfig();
    bool IsConfigReady() const { return configReady; }
    void AddListener() {}
    void RemoveListener() {}
    void OnUpdateRemoteConfig() {}

    void Update() override;

private:
    int framesToWait = -1;   // -1: not started
    bool configReady = false;
};

}  // namespace kuvo
