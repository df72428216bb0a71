/*
 * Checks how a ranged weapon's JSON record becomes a modification. Read turns the text into a data
 * object whose class follows the record's type field, and Create goes on to load its assets and
 * build the modification. Errors can therefore surface at two points: a bad record throws or warns
 * while it is read, whereas a missing asset faults the task that Create returns.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>

#include "combat/Registration.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"
#include "core/assets/IAssetLoader.h"
#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace Cobbleton::Combat {
namespace {

// Serves templates by key; any other key fails as a missing content key does, naming it.
class TemplateAssets final : public Kestrel::IAssetLoader {
protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        // rfind with start 0 looks at the beginning of the key alone, so it serves as a prefix
        // test: Ammo/Arrow gives 0 and is served, Fx/Missing gives npos and throws.
        if (guid.rfind("Ammo/", 0) != 0) {
            // The co_return below makes this function a coroutine, so the exception ends up in the
            // returned task instead of leaving the call.
            throw std::runtime_error("No content under the key " + guid);
        }
        // The any holds exactly a shared pointer to GameObject, because any_cast matches the exact
        // type and would not accept a pointer to a base. The object takes the key as its name.
        co_return std::any(std::static_pointer_cast<Kestrel::Engine::GameObject>(
            Kestrel::Engine::GameObject::Create(guid).shared_from_this()));
    }
};

class RangedWeaponDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterComponents();
        // The layer the weapon's hits detect.
        engine.runtime.GetTagsAndLayers().SetLayerName(9, "Unit");
    }
    std::shared_ptr<IModificationData> Read(const std::string& text) {
        return Kestrel::Json::Deserialize<std::shared_ptr<IModificationData>>(text);
    }
    // The loader does not suspend, so the task has ended by the time it is returned and the tests
    // can inspect it straight away.
    Kestrel::Task<std::shared_ptr<IModification>> Create(const std::string& text) {
        return Read(text)->CreateAsync(std::make_shared<TemplateAssets>(), {});
    }

    Kestrel::Testing::EngineHarness engine;
};

TEST_F(RangedWeaponDataTest, ABoomerangsRecordGivesItsValuesTheSpedUpClipAndItsAttachmentsInOrder) {
    auto created = Create(R"({"type": "BoomerangModificationData", "projectile": "Ammo/Boomerang", "damage": 3,
        "speed": 10, "radius": 0.3, "flightRange": 5, "shootPoint": {"point": {"x": 0, "y": 1.2, "z": 0.4}},
        "returnDelayAfterHit": 0.2, "returnClipDuration": 1.2, "returnClipSpedUpDuration": 0.6,
        "hitVfxKey": "boomerang_hit",
        "attachments": [{"type": "PiercingAmmoAttachmentData"},
                        {"type": "AmmoHomingAttachmentData", "shouldOverrideFlightRange": false, "flightRange": 7}]})");
    ASSERT_TRUE(created.IsCompletedSuccessfully());
    const auto boomerang = std::dynamic_pointer_cast<BoomerangModification>(created.Result());
    ASSERT_NE(boomerang, nullptr);
    EXPECT_EQ(boomerang->projectile->Name(), "Ammo/Boomerang");
    EXPECT_EQ(boomerang->damage, 3);
    EXPECT_FLOAT_EQ(boomerang->attackSpeed, 1) << "the default stays where the record is silent";
    EXPECT_FLOAT_EQ(boomerang->shootPoint->point.y, 1.2f);
    EXPECT_FLOAT_EQ(boomerang->shootPoint->direction.z, 1) << "forward by default";
    // 1.2 / 0.6 = 2: the clip plays twice as fast to fit the sped-up duration, and that shorter
    // duration is the one kept.
    EXPECT_FLOAT_EQ(boomerang->returnClipSpeedMultiplier, 2);
    EXPECT_FLOAT_EQ(boomerang->returnClipDuration, 0.6f);
    EXPECT_EQ(boomerang->hitVfxKey, "boomerang_hit");
    ASSERT_EQ(boomerang->attachments.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<PiercingAmmoAttachment>(boomerang->attachments[0]), nullptr);
    // The record gives 7, but its switch is off, so the value is dropped and 0 stands for no
    // override.
    EXPECT_FLOAT_EQ(boomerang->GetAttachment<AmmoHomingAttachment>()->overridedFlightRange, 0)
        << "no override unless asked for";
}

TEST_F(RangedWeaponDataTest, AProjectileOrAttachmentThatFailsToLoadFailsTheWeaponNamingTheKey) {
    struct Case {
        // The weapon's text, paired with the key that its error message has to contain.
        std::string record;
        std::string key;
    };
    for (const Case& c : {Case{R"({"type": "RangeWeaponModificationData", "projectile": "Fx/Missing"})", "Fx/Missing"}}) {
        auto created = Create(c.record);
        ASSERT_TRUE(created.IsFaulted());
        try {
            // An exception_ptr cannot be read directly; rethrowing it is the way to its message.
            std::rethrow_exception(created.Exception());
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.key), std::string::npos) << error.what();
        }
    }
    // An attachment of an unknown kind fails the record as it is read.
    EXPECT_ANY_THROW(Read(R"({"type": "RangeWeaponModificationData", "projectile": "Ammo/Arrow",
                              "attachments": [{"type": "LaserAttachmentData"}]})"));
}

TEST_F(RangedWeaponDataTest, AProjectileThatCannotFlyWarnsNamingTheRecordAndTheField) {
    Kestrel::Testing::LogCapture log;
    // The returned data is dropped, as the warning comes from reading alone. A speed of 0 does not
    // make the read fail.
    Read(R"({"type": "RangeWeaponModificationData", "projectile": "Ammo/Arrow", "speed": 0})");
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "RangeWeaponModificationData"));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "speed"));
    // Without this the warnings above would still be in the log and the check for an empty one
    // would fail.
    log.Clear();
    Read(R"({"type": "RangeWeaponModificationData", "projectile": "Ammo/Arrow", "speed": 12})");
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace Cobbleton::Combat
