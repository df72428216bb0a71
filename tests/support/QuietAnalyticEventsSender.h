/*
 * Stands in for the analytics sender in tests by giving the interface's calls bodies that do
 * nothing. Arguments are dropped unread, and nothing is stored between calls. A test derives from
 * it and overrides just the events it wants to observe, while the rest stay silent.
 */
#pragma once

#include "analytics/records/Config.h"
#include "analytics/sender/IAnalyticEventsSender.h"

namespace Cobbleton::Testing {

// An analytics sender that sends nothing; tests override the events they watch.
class QuietAnalyticEventsSender : public Analytics::IAnalyticEventsSender {
public:
    // The answer stays false even after InitializeAsync has finished, because no state is kept.
    // Code that asks first sees a sender that is not ready; a test that needs the other answer
    // overrides this.
    bool IsInitialized() const override { return false; }
    // The co_return makes this a coroutine, so it yields a task that completes without doing work
    // and a caller can await it as usual.
    Kestrel::Task<> InitializeAsync(const Analytics::AnalyticsConfig&) override { co_return; }
    // The override keyword ties each signature to the interface: if a parameter changes there,
    // this class stops compiling instead of quietly adding an unrelated overload.
    void SendResourcesAdd(std::string, int, Items::ItemSourceType, std::optional<std::string>, int) override {}
    void SendResourcesRemove(std::string, int, Items::SpendResourceType, std::optional<std::string>, int) override {}
    void SendEquipmentAdd(std::string, Items::ItemSourceType, std::optional<std::string>) override {}
    void SendEquipmentSetup(const std::map<Units::WearableSlot, Kestrel::Ecs::Entity>&, Units::RequestType) override {}
    void SendEquipmentUpgrade(std::string, int, const std::vector<Items::CountedEntityItem>&) override {}
    void SendToolAdd(std::string, Items::ItemSourceType, std::optional<std::string>) override {}
    void SendInitialGameSettings() override {}
    void SendGameSettingsChange() override {}
    void SendTileUnlock(std::string, const std::vector<Items::CountedEntityItem>&) override {}
    void SendTileBuildingZoneShow(std::string, bool, Kestrel::Analytics::AnalyticsMap) override {}
    void SendInhabitantSave(std::string) override {}
    void SendChestOpen(std::string, Kestrel::Engine::Vector3) override {}
    void SendTeleportUse(std::string) override {}
    void SendChop(std::string, Kestrel::Engine::Vector3) override {}
    void SendBuildingUpgrade(std::string, int) override {}
    void SendLocationLoading(std::string, std::string) override {}
    void SendLocationOpen(std::string) override {}
    void SendLocationClose() override {}
    void SendQuestTrack(std::string) override {}
    void SendQuestStart(std::string) override {}
    void SendMovingToLocation(std::string, float) override {}
    void SendQuestComplete(std::string, float, float) override {}
    void SendPlayerDeath(std::string, App::EnemyLogType, int, Kestrel::Engine::Vector3) override {}
    void SendEnemyDeath(Kestrel::Ecs::Entity, Kestrel::Engine::Vector3, std::string) override {}
    void SendEnterBattle() override {}
    void SendEndBattle(const std::vector<std::pair<std::string, int>>&) override {}
    void SendTurretStart(std::string) override {}
    void SendTurretEnd(std::string, float) override {}
    void SendPrivacyClose() override {}
    void SendStartComicsEvent(std::string) override {}
    void SendFinishComicsEvent(std::string, bool) override {}
    void SendStepCompleteComicsEvent(std::string, int) override {}
    void SendToolUpgrade(std::string, int, const std::vector<Items::CountedEntityItem>&) override {}
    void SendRespawn() override {}
    void SendWindowOpen(std::string, Kestrel::Ui::WindowTrigger) override {}
    void SendWindowClose(std::string, Kestrel::Ui::WindowTrigger) override {}
    // Closing all windows is an event of its own, so a test that overrides only SendWindowClose
    // does not see it.
    void SendAllWindowClose(Kestrel::Ui::WindowTrigger) override {}
    void SendMenuSliderUse(std::string, std::string, int) override {}
    void SendInhabitantUpgrade(std::string, int) override {}
    void SendCarriageUpgrade(std::string, int) override {}
    // The start of an upgrade and the upgrade itself arrive through separate calls; a test that
    // follows both has to override both.
    void SendCarriageUpgradeStart(std::string, int, const std::vector<Items::CountedEntityItem>&) override {}
};

}  // namespace Cobbleton::Testing
