#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/storage/BasePatch.h"
#include "core/storage/DataFormatter.h"
#include "world/randomizer/PositionRandomizer.h"

// One patch per major step of the save format. Each edits the snapshot's JSON in place; a member
// read without a check that is missing throws an InvalidOperationException naming the patch and the
// member, and BasePatch::Patch then leaves the snapshot as it was.
namespace Cobbleton::App {

// Release-candidate steps: those numbered above `rcVersion` run, in order (-1 and 0 run all).
inline bool RunsStep(int step, int rcVersion) {
    return step > rcVersion;
}

// Tile world-object states move into the stage state.
class Patch_1_to_2 final : public Kestrel::BasePatch {
public:
    int FromDataVersion() const override { return 1; }
    int ToDataVersion() const override { return 2; }
    void ApplyFullPatch(Kestrel::Snapshot& snapshot) override;
};

class Patch_2_to_3 final : public Kestrel::BasePatch {
public:
    int FromDataVersion() const override { return 2; }
    int ToDataVersion() const override { return 3; }
};

// Stage entries move into the "stages" folder; the gun becomes the pistol; the "new" mark moves
// into "visual".
class Patch_3_to_4 final : public Kestrel::BasePatch {
public:
    int FromDataVersion() const override { return 3; }
    int ToDataVersion() const override { return 4; }
    void ApplyFullPatch(Kestrel::Snapshot& snapshot) override;
};

// Pickups get a unique id and a landed position; build-object progress keeps distinct ids.
class Patch_4_to_5 final : public Kestrel::BasePatch {
public:
    using IdSource = std::function<std::string()>;

    // Ids from UniqueIdGenerator (5 characters), positions from an unsnapped PositionRandomizer.
    Patch_4_to_5();
    Patch_4_to_5(IdSource ids, std::shared_ptr<Ecs::Randomizer::PositionRandomizer> positions);

    int FromDataVersion() const override { return 4; }
    int ToDataVersion() const override { return 5; }
    void ApplyRcPatch(Kestrel::Snapshot& snapshot, int rcVersion) override;

    void PatchToRc1(Kestrel::Snapshot& snapshot);
    void PatchToRc2(Kestrel::Snapshot& snapshot);

private:
    IdSource ids_;
    std::shared_ptr<Ecs::Randomizer::PositionRandomizer> positions_;
    Kestrel::DataFormatter formatter_;
};

class Patch_5_to_6 final : public Kestrel::BasePatch {
public:
    int FromDataVersion() const override { return 5; }
    int ToDataVersion() const override { return 6; }
};

// Kill-enemy conditions count their kills per enemy id.
class Patch_6_to_7 final : public Kestrel::BasePatch {
public:
    int FromDataVersion() const override { return 6; }
    int ToDataVersion() const override { return 7; }
    void ApplyRcPatch(Kestrel::Snapshot& snapshot, int rcVersion) override;

    void PatchToRc1(Kestrel::Snapshot& snapshot);
};

// Condition states take their new "type" names.
class Patch_7_to_8 final : public Kestrel::BasePatch {
public:
    Patch_7_to_8();

    int FromDataVersion() const override { return 7; }
    int ToDataVersion() const override { return 8; }
    void ApplyRcPatch(Kestrel::Snapshot& snapshot, int rcVersion) override;

    void PatchToRc1(Kestrel::Snapshot& snapshot);

    const std::map<std::string, std::string, std::less<>>& ConditionChanges() const { return conditionChanges_; }

private:
    std::map<std::string, std::string, std::less<>> conditionChanges_;
};

// The shape a new patch starts from.
class Patch_X_to_Y final : public Kestrel::BasePatch {
public:
    int FromDataVersion() const override { return 0; }
    int ToDataVersion() const override { return 0; }
    void ApplyRcPatch(Kestrel::Snapshot& snapshot, int rcVersion) override;

    void PatchToRc1(Kestrel::Snapshot& snapshot);
    void PatchToRc2(Kestrel::Snapshot& snapshot);
};

// Registers every patch class under its name (RegisterPatchType), for DataVersionSettings.
void RegisterSaveDataPatches();

}  // namespace Cobbleton::App
