#include "game/core/extensions/Helpers.h"

#include "engine/core/Md5.h"

namespace kuvo::Helpers {

engine::Guid CreateGuidFromString(std::string_view input) { return engine::Guid(engine::Md5::Hash(input)); }

}  // namespace kuvo::Helpers
