/*
 * Provides silent versions of the two logging interfaces, one for gameplay events and one for
 * location events. Their methods ignore what they receive and keep no state, so a test can pass
 * them wherever a logger is required and override single lines.
 */
#pragma once

#include <string_view>
#include <vector>

#include "app/interfaces/ILogger.h"

namespace Cobbleton::Testing {

// A gameplay event log that writes nothing; tests override the lines they watch.
class QuietGameLogger : public App::ILogger {
public:
    // The text arrives as a view that does not own its characters, so an override that stores it
    // should copy it into a string.
    void LogFullPerformedResourceContainer(std::string_view) override {}
    void LogSave(std::string_view) override {}
    void LogTeleportToStage(std::string_view, std::string_view) override {}
    void LogTeleportInStage(std::string_view) override {}
    void LogOpenChest(std::string_view, const std::vector<Items::CountedEntityItem>&) override {}
    void LogUpgradeTransformer(std::string_view, int) override {}
    void LogRescueInhabitant(std::string_view) override {}
    void LogRemoveResource(std::string_view, int, int, std::string_view) override {}
    void LogAddResource(std::string_view, int, int) override {}
    void LogCraftBuildingStopProducing(std::string_view, std::string_view, std::string_view) override {}
    void LogCraftBuildingStartProducing(std::string_view, std::string_view) override {}
    void LogQuestChainActivation(std::string_view) override {}
    void LogQuestActivation(std::string_view, std::string_view) override {}
    // The two item lists are pointers, so an override has to allow for null here, unlike the
    // reference that LogOpenChest takes.
    void LogQuestCompletion(std::string_view, std::string_view, const std::vector<Items::CountedItem>*,
                            const std::vector<Items::CountedItem>*) override {}
    void LogQuestChainCompletion(std::string_view, std::string_view) override {}
    void LogAutoEquip(std::string_view) override {}
    void LogEquip(std::string_view) override {}
    void LogUnequip(std::string_view) override {}
    void LogOpenTile(std::string_view) override {}
    void LogTurretDamage(std::string_view, int) override {}
    void LogZoom(bool) override {}
    void LogMessage(std::string_view) override {}
};

// The location lines, written nowhere.
class QuietLocationLogger : public App::ILocationLogger {
public:
    // This is a separate interface, so overriding a line in the gameplay logger has no effect on
    // these events.
    void OnPlayerSpawn() override {}
    void OnEnemiesSpawn(const std::vector<std::pair<Combat::EnemyCreationData, int>>&, const Kestrel::Ecs::Entity&,
                        int) override {}
    void OnTileBuildingZoneShown(std::string_view) override {}
};

}  // namespace Cobbleton::Testing
