/*
 * Holds the quality levels, the current one and the enabled keywords, while the static
 * QualitySettings calls forward to the current runtime's instance. The current level must stay a
 * valid index into the names, so both setters check it before changing anything; CurrentLevelName
 * relies on this and indexes without a check.
 */
#include "platform/engine/rendering/GraphicsState.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"

namespace Kestrel::Engine {

GraphicsState::GraphicsState() : qualityNames_{"Low", "High"}, qualityLevel_(1) {}

void GraphicsState::SetQualityLevel(int index, bool applyExpensiveChanges) {
    if (index < 0 || index >= static_cast<int>(qualityNames_.size())) {
        throw ArgumentOutOfRangeException(
            fmt::format("Quality level {} does not exist (the project has {})", index, qualityNames_.size()));
    }
    // Stored before the early return, so asking for the current level again still updates this
    // flag, though no event is raised.
    expensiveChangesApplied_ = applyExpensiveChanges;
    if (index == qualityLevel_) {
        return;
    }
    const int previous = qualityLevel_;
    // Written before the event, so a handler that reads the level sees the new one.
    qualityLevel_ = index;
    qualityLevelChanged_.Raise(previous, index);
}

void GraphicsState::SetQualityLevels(std::vector<std::string> names, int current) {
    if (names.empty() || current < 0 || current >= static_cast<int>(names.size())) {
        throw ArgumentOutOfRangeException(
            fmt::format("Quality level {} does not exist (the project has {})", current, names.size()));
    }
    // Names and index are replaced together and no event is raised, even if the index differs.
    qualityNames_ = std::move(names);
    qualityLevel_ = current;
}

void GraphicsState::SetKeyword(std::string_view keyword, bool enabled) {
    // A keyword is added only when absent, so the list holds it at most once and erasing one match
    // is enough.
    const auto at = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (enabled && at == keywords_.end()) {
        keywords_.emplace_back(keyword);
    } else if (!enabled && at != keywords_.end()) {
        keywords_.erase(at);
    }
}

bool GraphicsState::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

const std::vector<std::string>& QualitySettings::Names() {
    return Runtime::Current().GetGraphics().QualityNames();
}
int QualitySettings::GetQualityLevel() {
    return Runtime::Current().GetGraphics().QualityLevel();
}
void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    Runtime::Current().GetGraphics().SetQualityLevel(index, applyExpensiveChanges);
}
const std::string& QualitySettings::CurrentLevelName() {
    auto& graphics = Runtime::Current().GetGraphics();
    return graphics.QualityNames()[static_cast<std::size_t>(graphics.QualityLevel())];
}
Event<int, int>& QualitySettings::ActiveQualityLevelChanged() {
    return Runtime::Current().GetGraphics().QualityLevelChanged();
}

}  // namespace Kestrel::Engine
