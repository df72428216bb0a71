#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/records/Config.h"
#include "platform/json/JsonConverter.h"
#include "platform/json/SubTypeConverter.h"
#include "platform/json/UtcDateTime.h"
#include "quests/records/QuestProgress.h"
#include "stages/records/StageState.h"
#include "world/records/ConditionState.h"
#include "world/records/WorldObjectState.h"

// The converters of the saved record families: each creates the record class a "type" names.
// AttachSaveStateConverters() ties them to their record bases for the whole process; nothing of
// the save reads without them.
namespace Cobbleton::App {

// The text of an unknown or missing "type".
inline constexpr std::string_view UnsupportedTypeMessage = "Тип объекта не поддерживается: ";

class ConditionStateConverter final : public Kestrel::Json::SubTypeConverter<World::ConditionState> {
public:
    std::string_view TypeName() const override { return "type"; }
    std::shared_ptr<World::ConditionState> Create(
        const std::optional<std::string>& subTypeName) const override;
};

class WorldObjectStateConverter final : public Kestrel::Json::SubTypeConverter<World::WorldObjectState> {
public:
    std::string_view TypeName() const override { return "type"; }
    std::shared_ptr<World::WorldObjectState> Create(
        const std::optional<std::string>& subTypeName) const override;
};

class StageStateConverter final : public Kestrel::Json::SubTypeConverter<Stages::StageState> {
public:
    std::string_view TypeName() const override { return "type"; }
    std::shared_ptr<Stages::StageState> Create(const std::optional<std::string>& subTypeName) const override;
};

class GameConfigsConverter final : public Kestrel::Json::SubTypeConverter<Analytics::Config> {
public:
    std::string_view TypeName() const override { return "type"; }
    std::shared_ptr<Analytics::Config> Create(const std::optional<std::string>& subTypeName) const override;
};

// Reads and writes quest progress: the record's fields, then "type" from its class's TypeAid.
// A progress without a usable "type" is logged and read as none; an unknown one fails.
class QuestProgressConverter final
    : public Kestrel::Json::JsonConverter<std::shared_ptr<Quest::Progress::QuestProgress>> {
public:
    void WriteJson(Kestrel::Json::Writer& writer,
                   const std::shared_ptr<Quest::Progress::QuestProgress>& value) const override;
    void ReadJson(const Kestrel::Json::Reader& reader,
                  std::shared_ptr<Quest::Progress::QuestProgress>& value) const override;
};

// Saved dates: ISO 8601 in universal time, "yyyy-MM-ddTHH:mm:ss.FFFFFFFZ".
class UtcDateTimeConverter final : public Kestrel::Json::JsonConverter<Kestrel::Json::UtcDateTime> {
public:
    void WriteJson(Kestrel::Json::Writer& writer, const Kestrel::Json::UtcDateTime& value) const override;
    void ReadJson(const Kestrel::Json::Reader& reader, Kestrel::Json::UtcDateTime& value) const override;
};

void AttachSaveStateConverters();
void DetachSaveStateConverters();

}  // namespace Cobbleton::App
