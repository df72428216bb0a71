/*
 * Resolves a stage entry to the entity that marks its arrival point. The entry's stage id is first
 * compared with the current stage's, and only on a match are the StagePoint entities scanned. The
 * filter and stash are taken from the world once and reused by later lookups.
 */
#include "stages/entries/StagePointFinder.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "stages/CurrentStageProvider.h"
#include "stages/entries/StagePoint.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Stages {

namespace {

// The four-iterator form also compares lengths, so a mere prefix does not match. The characters go
// in as unsigned char because std::tolower is undefined for negative values.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

StagePointFinder::StagePointFinder(std::shared_ptr<Ecs::ICobbleWorld> world,
                                   std::shared_ptr<CurrentStageProvider> currentStageProvider)
    : world(std::move(world)), currentStageProvider(std::move(currentStageProvider)) {}

void StagePointFinder::Initialize() {
    auto& ecs = world->Get();
    filter = &ecs.Filter().With<StagePoint>().Build();
    stagePoints = &ecs.GetStash<StagePoint>();
}

bool StagePointFinder::TryGetStagePointOnCurrentStage(const StageEntry& entry, Kestrel::Ecs::Entity& point) {
    point = Kestrel::Ecs::Entity();
    const auto& current = currentStageProvider->Id();
    if (!current || !EqualsIgnoringCase(*current, entry.id)) {
        return false;
    }
    point = FindStageSpawnPoint(entry);
    return true;
}

Kestrel::Ecs::Entity StagePointFinder::FindStageSpawnPoint(const StageEntry& entry) {
    // A lookup made before Initialize has run sets up the filter itself.
    if (filter == nullptr) {
        Initialize();
    }
    Kestrel::Ecs::Entity lastDefault;
    bool hasDefault = false;
    for (const auto entity : *filter) {
        const auto wanted = stagePoints->Get(entity).entry;
        // The default is noted before the match test, so a search for Default returns the first
        // one found; the last one serves only entries that have no point of their own.
        if (wanted == EntryPoint::Default) {
            lastDefault = entity;
            hasDefault = true;
        }
        if (wanted == entry.entry) {
            return entity;
        }
    }
    if (!hasDefault) {
        throw Kestrel::InvalidOperationException("Не найдена дефолтная спавн точка на стейдже " + entry.id);
    }
    return lastDefault;
}

}  // namespace Cobbleton::Stages
