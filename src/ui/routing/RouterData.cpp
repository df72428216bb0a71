/*
 * Builds addresses step by step: a given root becomes a first NameMatcher step, a missing one
 * marks the address relative, and added steps follow in call order.
 */
#include "ui/routing/RouterData.h"

#include "ui/routing/Matchers.h"

namespace Cobbleton::Ui {

const std::vector<MatchBuildData>& RouterData::Steps() const {
    // Static, so the returned reference stays valid when there is no array.
    static const std::vector<MatchBuildData> none;
    return Location ? *Location : none;
}

RouterDataBuilder RouterData::Builder(std::optional<std::string> root) {
    return RouterDataBuilder(std::move(root));
}

RouterDataBuilder::RouterDataBuilder(std::optional<std::string> root) {
    if (root) {
        buildData_.push_back({std::type_index(typeid(NameMatcher)), std::move(*root)});
    } else {
        isRelative_ = true;
    }
}

RouterDataBuilder& RouterDataBuilder::Add(std::type_index type, std::string id) {
    buildData_.push_back({type, std::move(id)});
    return *this;
}

RouterDataBuilder& RouterDataBuilder::AsPermanent(bool isPermanent) {
    isPermanent_ = isPermanent;
    return *this;
}

RouterData RouterDataBuilder::Build() const {
    // Copies the steps into a new array, so two builds from one builder compare unequal.
    return RouterData{std::make_shared<const std::vector<MatchBuildData>>(buildData_), isRelative_, isPermanent_};
}

}  // namespace Cobbleton::Ui
