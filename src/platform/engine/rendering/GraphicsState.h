#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/rendering/PropertySheet.h"

namespace Kestrel::Engine {

// One runtime's graphics settings: the quality levels of the project (ProjectSettings.json
// "quality"), the current one, and the global shader keywords and properties.
class GraphicsState {
public:
    GraphicsState();

    const std::vector<std::string>& QualityNames() const { return qualityNames_; }
    int QualityLevel() const { return qualityLevel_; }
    // An index outside the levels throws ArgumentOutOfRangeException. Raises QualityLevelChanged
    // (previous, current) when the level changes.
    void SetQualityLevel(int index, bool applyExpensiveChanges);
    bool LastChangeAppliedExpensiveChanges() const { return expensiveChangesApplied_; }
    Event<int, int>& QualityLevelChanged() { return qualityLevelChanged_; }
    // Replaces the levels (the project's settings); a current level outside them throws.
    void SetQualityLevels(std::vector<std::string> names, int current);

    void SetKeyword(std::string_view keyword, bool enabled);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& EnabledKeywords() const { return keywords_; }

    PropertySheet& Globals() { return globals_; }

private:
    std::vector<std::string> qualityNames_;
    int qualityLevel_;
    bool expensiveChangesApplied_ = false;
    Event<int, int> qualityLevelChanged_;
    std::vector<std::string> keywords_;
    PropertySheet globals_;
};

// The engine's static view of the current runtime's quality levels.
struct QualitySettings {
    static const std::vector<std::string>& Names();
    static int GetQualityLevel();
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // The current level's name.
    static const std::string& CurrentLevelName();
    static Event<int, int>& ActiveQualityLevelChanged();
};

}  // namespace Kestrel::Engine
