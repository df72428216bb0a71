#include "units/UnitDataModel.h"

#include "combat/modifications/ModificationDataTypes.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Units {

void Level::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("stats", stats);
    // Attaches the family's reader even before any kind is registered, so an unknown kind fails
    // naming itself rather than the missing reader.
    Combat::ModificationDataTypes::IsRegistered({});
    reader("modifications", modifications);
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
