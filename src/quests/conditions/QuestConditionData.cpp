/*
 * Turns quest conditions into UI addresses: each method picks a root route from the condition and
 * from whether the player is home, then adds matchers that narrow it step by step. The order of
 * the Add calls is the order of the path, and nullopt means there is nowhere to lead the player.
 */
#include "quests/conditions/QuestConditionData.h"

#include <algorithm>
#include <cctype>

#include "ui/routing/Matchers.h"
#include "ui/routing/QuestRouteMatchers.h"

namespace Cobbleton::Quest::Conditions {

const std::string& IdOf(const ModelRef& model) {
    // Static, so the reference returned for a null model outlives the call.
    static const std::string none;
    return model ? model->Id() : none;
}

}  // namespace Cobbleton::Quest::Conditions

namespace Cobbleton::Quest::Conditions {

namespace {

using Ui::GetResourceMatcher;
using Ui::NameMatcher;
using Ui::RouterDataBuilder;
using Ui::UpgradeCarriageMatcher;
namespace Routes = Ui::RouterConstants;

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    // The size check comes first because this form of std::equal would read past the end of a
    // shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<RouterDataBuilder> BuildCarriageData::GetLocationAddress(
    bool, const std::vector<ShowMeTarget>*) const {
    RouterDataBuilder builder(Routes::Home);
    builder.Add<NameMatcher>(Routes::Build).Add<NameMatcher>(Id());
    return builder;
}

std::optional<RouterDataBuilder> GetResourceConditionData::GetLocationAddress(
    bool isHome, const std::vector<ShowMeTarget>*) const {
    // Needs both: the condition must be a home one and the player must be at home.
    if (!isHomeCondition || !isHome)
        return std::nullopt;
    RouterDataBuilder builder(Routes::Home);
    builder.Add<GetResourceMatcher>(IdOf(targetData.item)).Add<NameMatcher>(Routes::Collect);
    return builder;
}

std::optional<RouterDataBuilder> TeleportToLocationConditionData::GetLocationAddress(
    bool isHome, const std::vector<ShowMeTarget>* showMeTargets) const {
    if (!isHome && !location)
        return std::nullopt;
    // LOC_HOME without targets leads to Home. With targets it falls through, giving Exploration at
    // home and no address elsewhere.
    if (EqualsIgnoreCase(Id(), "LOC_HOME") && (showMeTargets == nullptr || showMeTargets->empty())) {
        return RouterDataBuilder(Routes::Home);
    }
    if (isHome)
        return RouterDataBuilder(Routes::Exploration);
    return std::nullopt;
}

std::optional<RouterDataBuilder> UpgradeCarriageData::GetLocationAddress(
    bool isHome, const std::vector<ShowMeTarget>*) const {
    RouterDataBuilder builder(Routes::Home);
    // Away from home the address stops at the Home root, without the carriage steps.
    if (isHome)
        builder.Add<NameMatcher>(Id()).Add<UpgradeCarriageMatcher>(Id());
    return builder;
}

std::optional<RouterDataBuilder> UpgradeItemConditionData::GetLocationAddress(
    bool isHome, const std::vector<ShowMeTarget>*) const {
    if (isTool)
        return std::nullopt;
    // At home the path is Home, CARRIAGE_WORKSHOP, WorkshopWindow, id; elsewhere it is
    // Exploration, WorkshopWindow, id.
    RouterDataBuilder builder(isHome ? Routes::Home : Routes::Exploration);
    if (isHome)
        builder.Add<NameMatcher>("CARRIAGE_WORKSHOP");
    builder.Add<NameMatcher>(WorkshopWindow).Add<NameMatcher>(Id());
    return builder;
}

}  // namespace Cobbleton::Quest::Conditions
