#include "units/UnitDataModel.h"

#include "platform/json/Reader.h"

namespace Cobbleton::Units {

void Level::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("stats", stats);
}

void UnitDataState::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseDataState::ReadJson(reader);
    reader("level", level);
}

void ReadAssetReference(const Kestrel::Json::Reader& reader, std::string_view name,
                        Kestrel::Engine::AssetReference& reference) {
    reader(name, reference.key);
}

}  // namespace Cobbleton::Units
