/*
 * Defines a polymorphic family of progress records behind one abstract base, so a quest can hold a
 * pointer to progress without knowing its kind. Each concrete class supplies its own marker, its
 * fields with starting values and the two JSON methods. The classes only carry data: no rule for
 * when a condition is met lives here.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/json/JsonFwd.h"
#include "world/records/TypeAidAttribute.h"

// The saved progress of a quest condition. The classes have no "type" member: the quest-progress
// converter attached at start-up writes each class's TypeAid after its fields and picks the class
// by it when reading.
namespace Cobbleton::Quest::Progress {

// Abstract base through which quest records hold and save their progress. A new kind has to
// override both JSON methods and needs a marker of its own, different from the others below.
class QuestProgress {
public:
    using JsonConverterBase = QuestProgress;

    // Virtual so that a derived record, with its vectors and strings, is destroyed properly
    // through a base pointer.
    virtual ~QuestProgress() = default;
    virtual void WriteJson(Kestrel::Json::Writer& writer) const = 0;
    virtual void ReadJson(const Kestrel::Json::Reader& reader) = 0;
};

// Progress kept as a list of object ids. The vector itself doesn't prevent repeats, so code that
// adds an id has to check for it first; ReadJson drops them only on loading.
class BuildObjectProgress : public QuestProgress {
public:
    // This text ends up in saved data. Changing it would leave existing records with a marker that
    // matches no class.
    static constexpr TypeAidAttribute TypeAid{"build-object"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> objectIds;  // a set: each id once
};

// Flag-only progress. Several kinds below have exactly this shape and stay separate classes so
// that each keeps its own marker.
class CompleteProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"complete-progress"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isComplete = false;
};

// Count-only progress starting at 0; the target to reach is not part of the record.
class CountProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"count-progress"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int count = 0;
};

// Progress kept as a list of ids in a plain vector, where order and repeats survive saving and
// loading.
class CraftStartedProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"craft-started"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> craftStartedIds;
};

// Has the same single count as CountProgress, but the two can't be swapped in a save because their
// markers differ.
class ExchangeCompleteProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"exchange-complete"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int count = 0;
};

class FindObjectProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"find-object"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isComplete = false;
};

class GetEquipmentProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"get-equipment"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isComplete = false;
};

// The one kind here with more than one field: two counts plus a flag saying whether they have been
// set up.
class GetResourceProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"get-resource"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // Both counts start at 0, so without this flag a fresh record would look the same as one whose
    // counts really are 0.
    bool isInitialized = false;
    // Saved beside count rather than recomputed, so the earlier value is still there after a
    // reload.
    int previousCount = 0;
    int count = 0;
};

class InhabitantSavedProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"inhabitant-saved"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int count = 0;
};

// Stores only the number, with no record of what was counted.
class KillEnemyProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"kill-enemy"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int count = 0;
};

class OpenChestProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"open-chest"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isComplete = false;
};

class TeleportToLocationProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"teleport-to-location"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isComplete = false;
};

// Holds the outcome as a saved flag, so it can be restored without evaluating anything in this
// class.
class TrueConditionProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"true-condition"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isComplete = false;
};

class TurretSeatProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"turret-seat"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isComplete = false;
};

class UpgradeItemProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"upgrade-item"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isComplete = false;
};

// Stores the outcome only, not which object or level led to it.
class UpgradeTransformerProgress : public QuestProgress {
public:
    static constexpr TypeAidAttribute TypeAid{"upgrade-transformer"};

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isComplete = false;
};

}  // namespace Cobbleton::Quest::Progress
