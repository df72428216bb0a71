/*
 * Names the unit template's fields for scene files, reads the shared unit settings and draws the
 * object template for a new unit.
 */
#include "units/Unit.h"

#include "core/LinqExtensions.h"
#include "platform/engine/math/AnimationCurveJson.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/json/Reader.h"
#include "units/UnitDataModel.h"

namespace Cobbleton::Units {

void Unit::DeclareFields(Kestrel::Engine::FieldList<Unit>& fields) {
    fields.Add("unitTransform", &Unit::unitTransform)
        .Add("unitAnimator", &Unit::unitAnimator)
        .Add("unitAgent", &Unit::unitAgent)
        .Add("unitEffects", &Unit::unitEffects)
        .Add("unitClipTimings", &Unit::unitClipTimings)
        .Add("canvasPoint", &Unit::canvasPoint);
}

std::shared_ptr<UnitProvider> UnitTemplate::UnitPrefab() const {
    // Two calls may give different variants, so a caller keeps the result, as UnitFactory::Create
    // does after checking that the list isn't empty.
    return Kestrel::LinqExtensions::TakeRandom(unitPrefabVariants);
}

void UnitSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseSettings::ReadJson(reader);
    reader("lethalLevelDiff", lethalLevelDiff);
    reader("timeBeforeRemoveCorpse", timeBeforeRemoveCorpse);
    Kestrel::Engine::ReadCurve(reader, "displacementY", displacementY);
    // Only the keys are read here; the loaded templates are separate members, and
    // UnitFactory::Create throws while the canvas one is unset.
    ReadAssetReference(reader, "unitCanvas", unitCanvas);
    ReadAssetReference(reader, "contextBalloon", contextBalloon);
}

}  // namespace Cobbleton::Units
