#include "quests/conditions/QuestConditionData.h"

namespace Cobbleton::Quest::Conditions {

const std::string& IdOf(const ModelRef& model) {
    static const std::string none;
    return model ? model->Id() : none;
}

}  // namespace Cobbleton::Quest::Conditions
