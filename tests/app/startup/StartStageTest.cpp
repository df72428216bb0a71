/*
 * Checks which stage a player resumes at when the stored entry is known, names a stage without a
 * model, or is absent. Each row seeds a fresh repository, lets the service restore, then compares
 * the returned entry, the entry left in the repository, the saves and the warning.
 */
#include <gtest/gtest.h>

#include "app/models/ModelsRepository.h"
#include "stages/StageDataModel.h"
#include "support/LogCapture.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/player/PlayerStateService.h"

namespace Cobbleton::Units {
namespace {

struct Repository final : IPlayerStateRepository {
    std::shared_ptr<PlayerUnitState> GetPlayerUnitState() override { return nullptr; }
    std::shared_ptr<Stages::StageEntry> GetCurrentStageEntry() override { return current; }
    std::shared_ptr<Stages::StageEntry> GetPreviousStageEntry() override { return nullptr; }
    // Does not count as a save, so the counter shows whether the service asked for one explicitly.
    void SetCurrentStageEntry(std::shared_ptr<Stages::StageEntry> entry) override { current = std::move(entry); }
    float GetCurrentStageGameTimeDuration() override { return 0; }
    void Save() override { ++saves; }
    std::shared_ptr<Stages::StageEntry> current;
    int saves = 0;
};

TEST(StartStageTest, AStoredStageTheContentNoLongerHasGivesWayToTheStartStage) {
    struct Case {
        const char* name;
        std::shared_ptr<Stages::StageEntry> stored;
        std::string expected;
        Stages::EntryPoint point;
        int saves;
        bool warned;
    };
    // LOC_GONE at Point1 has no model, so it becomes LOC_1 at Default: the old entry point is
    // dropped along with the stage, with one save and a warning. A first run gets the same
    // replacement without the warning, and a known stage is neither changed nor saved.
    const std::vector<Case> cases = {
        {"known stage", std::make_shared<Stages::StageEntry>("LOC_2", Stages::EntryPoint::Point1), "LOC_2",
         Stages::EntryPoint::Point1, 0, false},
        {"removed stage", std::make_shared<Stages::StageEntry>("LOC_GONE", Stages::EntryPoint::Point1), "LOC_1",
         Stages::EntryPoint::Default, 1, true},
        {"first run", nullptr, "LOC_1", Stages::EntryPoint::Default, 1, false},
    };
    const auto models = std::make_shared<App::ModelsRepository>();
    for (const char* id : {"LOC_1", "LOC_2"}) {
        auto model = std::make_shared<Stages::ExplorationStageDataModel>();
        model->SetName(id);
        models->AddModel(model);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kestrel::Testing::LogCapture log;
        const auto repository = std::make_shared<Repository>();
        repository->current = c.stored;
        PlayerStateService service(repository, "LOC_1", models);

        auto restore = service.RestoreProgressAsync({});
        // No frames are run here, so restoring has to complete within the call.
        ASSERT_TRUE(restore.IsCompletedSuccessfully());
        EXPECT_EQ(restore.Result().id, c.expected);
        EXPECT_EQ(restore.Result().entry, c.point);
        // On the first run current starts as null, so this dereference depends on the service
        // having stored its replacement.
        EXPECT_EQ(repository->current->id, c.expected);
        EXPECT_EQ(repository->saves, c.saves);
        EXPECT_EQ(log.Contains(Kestrel::Engine::LogType::Warning, "LOC_GONE"), c.warned);
    }
}

}  // namespace
}  // namespace Cobbleton::Units
