/*
 * Fetches the home's saved state and sends the location-open event only when the fetch reports,
 * through isNew, that the state is new.
 */
#include "stages/HomeStageModel.h"

#include "analytics/sender/IAnalyticEventsSender.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"

namespace Cobbleton::Stages {

void HomeStageModel::EnsureStageState() {
    bool isNew = false;
    StageStateRepository()->FetchHomeState(isNew);
    if (isNew) {
        AnalyticEventsSender()->SendLocationOpen(CurrentStageProvider::HomeStageId);
    }
}

}  // namespace Cobbleton::Stages
