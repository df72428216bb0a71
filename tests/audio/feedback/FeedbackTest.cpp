/*
 * Tests how game actions become sounds and vibrations, from cue lookup and settings parsing to the
 * frame systems, the button component and the installer. In the system tests an action arrives as
 * an event or as a one-frame mark entity. The attack and damage systems raise marks, the haptic
 * system then starts at most one vibration, and the audio system plays the matching cues of the
 * player's unit. A fake scheduler and the global haptic history record the outcome, so tests clear
 * them between steps and raise marks before the frame that should see them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ISettingsService.h"
#include "audio/AudioCues.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "audio/feedback/PlayFeedbackFrame.h"
#include "audio/feedback/UnitFeedback.h"
#include "audio/feedback/systems/FeedbackSystems.h"
#include "combat/attack/AttackProcess.h"
#include "combat/components/DamageComponents.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "fx/haptic/HapticFeedback.h"
#include "fx/haptic/HapticInstaller.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/json/JsonException.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "ui/common/CommonControls.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Audio {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;
using Kestrel::Feedback::FeedbackPlayer;
using Kestrel::Feedback::HapticPattern;
using Kestrel::Feedback::Haptics;
using Testing::Entity;
using Type = FeedbackActionType;

// Only sound and vibration are backed by fields; the other getters give fixed answers and their
// setters drop the value. The haptic settings and the audio system share one instance, so flipping
// a field takes effect in the next frame.
class Switches final : public App::ISettingsService {
public:
    bool IsSoundActive() const override { return sound; }
    void SetIsSoundActive(bool value) override { sound = value; }
    bool IsMusicActive() const override { return true; }
    void SetIsMusicActive(bool) override {}
    bool IsVibrationActive() const override { return vibration; }
    void SetIsVibrationActive(bool value) override { vibration = value; }
    bool IsHighGraphicsFidelity() const override { return true; }
    void SetIsHighGraphicsFidelity(bool) override {}
    bool ShouldShowExchangeConfirmation() const override { return false; }
    Kestrel::Task<> Initialize(Kestrel::CancellationToken) override { co_return; }
    void DontShowExchangeConfirmation() override {}

    bool sound = true;
    bool vibration = true;
};

// Keeps the names of the cues it is asked to play.
class Scheduler final : public IAudioScheduler {
public:
    // The four overloads record the same thing, so tests do not depend on whether a cue was tried
    // or forced, or came with settings. The cue is dereferenced and must not be null.
    Result TrySchedule(const std::shared_ptr<SfxCue>& cue, Vector3, Vector3, PlaybackHandler&) override {
        played.push_back(cue->ID());
        return Result::Success;
    }
    Result TrySchedule(const std::shared_ptr<SfxCue>& cue, Vector3, Vector3, const Settings&,
                       PlaybackHandler&) override {
        played.push_back(cue->ID());
        return Result::Success;
    }
    void ForceSchedule(const std::shared_ptr<SfxCue>& cue, Vector3, Vector3, PlaybackHandler&) override {
        played.push_back(cue->ID());
    }
    void ForceSchedule(const std::shared_ptr<SfxCue>& cue, Vector3, Vector3, const Settings&,
                       PlaybackHandler&) override {
        played.push_back(cue->ID());
    }
    std::vector<std::string> played;
};

// Has no clips: the fake scheduler reads nothing but the ID, which the tests expect to equal the
// name.
std::shared_ptr<SfxCue> Sfx(const std::string& name) {
    auto cue = std::make_shared<SfxCue>();
    cue->SetName(name);
    return cue;
}

AudioFeedback::Cue CueOf(Type type, const std::string& name) {
    return AudioFeedback::Cue{name.empty() ? nullptr : Sfx(name), {}, type};
}

AudioFeedback Feedback(std::vector<AudioFeedback::Cue> cues) {
    return AudioFeedback{std::move(cues)};
}

// The lookup's result is not needed: a type without a pair leaves the cue empty, and so reads as
// "(silent)" just like a pair without a sound.
std::string SoundOf(const UnitFeedback& unit, Type type) {
    AudioFeedback::Cue cue;
    unit.TryGetCue(type, cue);
    return cue.HasSound() ? cue.sfx->ID() : std::string("(silent)");
}

TEST(UnitFeedbackTest, OverridesWinUntilRemovedAndRemovalWritesBackTheDefaultOrSilence) {
    UnitFeedback unit;
    unit.defaultFeedback = Feedback({CueOf(Type::Attack, "Swing"), CueOf(Type::Attack, "SwingLate")});
    EXPECT_EQ(SoundOf(unit, Type::Attack), "Swing") << "the first pair of a type";
    EXPECT_EQ(SoundOf(unit, Type::CarryItemPickup), "(silent)");

    // Attack appears twice here as it does in the default, but the rule is reversed: the default
    // answers with its first pair, an override with its last.
    const AudioFeedback bat = Feedback({CueOf(Type::Attack, "Bonk"), CueOf(Type::CarryItemPickup, "Lift"),
                                        CueOf(Type::Attack, "BonkLast")});
    unit.AddOverride(bat);
    EXPECT_EQ(SoundOf(unit, Type::Attack), "BonkLast") << "a later pair of the same type wins";
    EXPECT_EQ(SoundOf(unit, Type::CarryItemPickup), "Lift");

    // Taken while the override is in force, so the removal below would show up in the copy if the
    // two shared their entries.
    const UnitFeedback preview = unit.Copy();
    // Removal does not erase an entry but writes the default's cue over it. Attack goes back to
    // "Swing"; the pickup has no default, so its entry remains without a sound.
    unit.RemoveOverride(bat);
    EXPECT_EQ(SoundOf(unit, Type::Attack), "Swing");
    ASSERT_NE(unit.Override(Type::CarryItemPickup), nullptr) << "the entry stays";
    EXPECT_EQ(SoundOf(unit, Type::CarryItemPickup), "(silent)") << "the default has none";
    EXPECT_EQ(SoundOf(preview, Type::Attack), "BonkLast") << "a copy keeps its own overrides";
}

TEST(UnitFeedbackTest, TheSettingsReadActionsByNameOrNumberAndRefuseOthers) {
    auto registry = std::make_shared<Kestrel::DataAssetRegistry>();
    registry->Register<PlayerAudioFeedbackSettings>();
    // The first pair gives its action by name, the second by number, where 14 reads as
    // CarryItemPickup. A null sound is accepted.
    const auto asset = registry->Read(
        R"({"type": "PlayerAudioFeedbackSettings", "defaultFeedback": {"feedbacks": [
              {"sfx": "Settings/Audio/Attack", "actionType": "LuckyAttack",
               "state": {"forcePlayback": true}},
              {"sfx": null, "actionType": 14}]}})",
        "PlayerAudioFeedbackSettings", "settings/PlayerAudioFeedbackSettings.json");
    const auto settings = std::dynamic_pointer_cast<PlayerAudioFeedbackSettings>(asset);
    ASSERT_NE(settings, nullptr);
    const auto& cues = settings->defaultFeedback.feedbacks;
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].actionType, Type::LuckyAttack);
    EXPECT_TRUE(cues[0].state.forcePlayback);
    // The key is kept even though no cue could be found for it.
    EXPECT_EQ(cues[0].sfxKey, "Settings/Audio/Attack");
    EXPECT_FALSE(cues[0].HasSound()) << "no editor data to resolve it through";
    EXPECT_EQ(cues[1].actionType, Type::CarryItemPickup);

    // An unknown name, a number too high, a negative one and a value of the wrong JSON type. The
    // documents differ in nothing else, and the kind of exception is left open.
    for (const char* action : {R"("Jump")", "17", "-1", "true"}) {
        const std::string text = std::string(R"({"type": "PlayerAudioFeedbackSettings", "defaultFeedback":
            {"feedbacks": [{"actionType": )") + action + "}]}}";
        EXPECT_ANY_THROW(registry->Read(text, "Bad", "bad.json")) << action;
    }
}

// The settings name their cues by key: read with the pack's editor data, the cue is the pack's.
class Pack final : public Kestrel::IDataAssetSource {
public:
    std::shared_ptr<Kestrel::DataAsset> LoadSettings(std::string_view key) override {
        // This key yields a plain DataAsset, which is not an SfxCue, for the case where a key
        // leads to the wrong kind of asset.
        if (key == "Settings/Audio/Map") {
            return std::make_shared<Kestrel::DataAsset>();
        }
        // Names the cue after the last part of the key: "Settings/Audio/Attack" gives "Attack".
        // Without a slash rfind returns npos, npos + 1 wraps to 0 and the whole key is used.
        auto cue = Sfx(std::string(key.substr(key.rfind('/') + 1)));
        return cue;
    }
    std::shared_ptr<Kestrel::DataAsset> FindModel(std::string_view) override { return nullptr; }
};

TEST(UnitFeedbackTest, CueKeysResolveThroughTheEditorDataAndAnotherKindFails) {
    Kestrel::Testing::EngineHarness harness;
    // Has to be set before Read, because keys are resolved while the document is being read; that
    // is also why the wrong kind fails inside Read below.
    harness.runtime.GetAssets().SetEditorData(std::make_shared<Pack>());
    auto registry = std::make_shared<Kestrel::DataAssetRegistry>();
    registry->Register<PlayerAudioFeedbackSettings>();
    const auto settings = std::dynamic_pointer_cast<PlayerAudioFeedbackSettings>(registry->Read(
        R"({"type": "PlayerAudioFeedbackSettings", "defaultFeedback": {"feedbacks": [
              {"sfx": "Settings/Audio/Attack", "actionType": "Attack"}]}})",
        "P", "p.json"));
    ASSERT_TRUE(settings->defaultFeedback.feedbacks.at(0).HasSound());
    EXPECT_EQ(settings->defaultFeedback.feedbacks.at(0).sfx->ID(), "Attack");
    EXPECT_ANY_THROW(registry->Read(
        R"({"type": "PlayerAudioFeedbackSettings", "defaultFeedback": {"feedbacks": [
              {"sfx": "Settings/Audio/Map", "actionType": "Attack"}]}})",
        "P", "p.json"));
}

// The exploration stage's order: the player's marks, then vibration, then sound.
class FeedbackSystemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The haptic history is global, so records of an earlier test would otherwise leak into
        // this one.
        Haptics::Reset();
        GameObject& presets = GameObject::Create("Haptics");
        // The deleter does nothing because the component belongs to its game object; the pointer
        // merely lends it to the systems.
        haptics = std::shared_ptr<Fx::HapticSettings>(&presets.AddComponent<Fx::HapticSettings>(),
                                                      [](Fx::HapticSettings*) {});
        haptics->Construct(switches);
        // Only these three actions get a preset. Each pattern carries its action's name, so the
        // history can be compared by name, and lasts 0.05 s.
        for (Type type : {Type::PressButton, Type::Attack, Type::Damage}) {
            auto& player = GameObject::Create(std::string(FeedbackActionTypeName(type)), &presets.GetTransform())
                               .AddComponent<FeedbackPlayer>(std::vector<Kestrel::Feedback::HapticFeedback>{
                                   {HapticPattern{std::string(FeedbackActionTypeName(type)), 0.05F}, 0}});
            haptics->feedbacks.push_back({type, &player});
        }
        Testing::GroupBuilder group(Ecs::SystemGroupIds::Stage);
        // The order matters: the first two systems raise the marks that the last two consume in
        // the same late update.
        group.Late(std::make_shared<PlayerAttackFeedbackSystem>())
            .Late(std::make_shared<PlayerDamageFeedbackSystem>())
            .Late(std::make_shared<Fx::HapticFeedbackSystem>(haptics))
            .Late(std::make_shared<AudioFeedbackSystem>(switches, std::make_shared<AudioCueSource>(scheduler)));
        cobble.PushSystems(group.Build());
        Frame();
    }
    void TearDown() override {
        // One test disposes the world itself, so there this is the second call.
        world->Dispose();
        Haptics::Reset();
    }

    void Frame() { Testing::RunFrame(*world, 0.02F); }
    // Player and enemy carry the same cues and differ only in the ControlledByPlayer component, so
    // a sound from the wrong unit would show up as an extra entry.
    Entity Unit(bool player) {
        const Entity unit = world->CreateEntity();
        if (player) {
            world->GetStash<Units::ControlledByPlayer>().Set(unit, {});
        }
        world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&GameObject::Create("Unit").GetTransform()});
        UnitFeedback feedback;
        // Damage has a cue although the tests expect "Ouch" never to play; without one, its
        // silence would prove nothing.
        feedback.defaultFeedback = Feedback({CueOf(Type::Attack, "Swing"), CueOf(Type::LuckyAttack, "Crit"),
                                             CueOf(Type::CarryItemDrop, "Thud"), CueOf(Type::Damage, "Ouch"),
                                             CueOf(Type::PressButton, "Click")});
        world->GetStash<UnitFeedback>().Set(unit, feedback);
        return unit;
    }
    // The mark sits on an entity that lasts one frame, so a test has to mark again for each frame
    // it wants handled.
    void Mark(Type type) {
        world->GetStash<PlayFeedbackFrame>().Set(Ecs::Extensions::CreateOneFrameEntity(*world), {type});
    }
    // Lists the patterns started since the last Haptics::Reset, oldest first.
    std::vector<std::string> Vibrations() const {
        std::vector<std::string> names;
        for (const auto& event : Haptics::History()) {
            names.push_back(event.pattern);
        }
        return names;
    }

    // Declared first, so the engine is there before the world and the game objects and is
    // destroyed after the other members.
    Kestrel::Testing::EngineHarness harness;
    std::shared_ptr<Testing::World> world = Testing::MakeWorld();
    Ecs::CobbleWorld cobble{world};
    std::shared_ptr<Switches> switches = std::make_shared<Switches>();
    std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>();
    std::shared_ptr<Fx::HapticSettings> haptics;
};

TEST_F(FeedbackSystemsTest, OneVibrationAFrameForTheEventAndASoundForEverySoundMark) {
    Unit(true);
    Unit(false);
    world->GetEvent<PlayFeedbackEvent>().NextFrame({Type::Attack});
    Frame();  // the event is published in this frame
    Mark(Type::LuckyAttack);
    Mark(Type::CarryItemDrop);
    // The event of the next frame with two mark entities.
    world->GetEvent<PlayFeedbackEvent>().NextFrame({Type::Attack});
    // Drops what the first frame left behind, so the checks see the second frame alone.
    Haptics::Reset();
    scheduler->played.clear();
    // Five frames at 60 a second are about 0.083 s, longer than the 0.05 s preset. A vibration
    // still running would make the next one be dismissed.
    harness.RunFrames(5);  // the earlier vibration has ended
    Frame();
    EXPECT_EQ(Vibrations(), (std::vector<std::string>{"Attack"})) << "the event's, once";
    // The event gives "Swing" and the two marks "Crit" and "Thud". The second unit has the same
    // three cues, so the list would be longer if it were heard too.
    EXPECT_EQ(scheduler->played, (std::vector<std::string>{"Swing", "Crit", "Thud"}))
        << "the player's cues only, events first";
    EXPECT_EQ(world->GetStash<PlayFeedbackFrame>().Count(), 0u) << "marks last one frame";
}

TEST_F(FeedbackSystemsTest, WithoutEventsTheFirstMarkVibratesAndOthersAreNotSounded) {
    Unit(true);
    Kestrel::Testing::LogCapture log;
    // Quest comes first and has no preset. The haptic system looks no further than the first mark,
    // so Damage stays still although it has one.
    Mark(Type::Quest);
    Mark(Type::Damage);
    Frame();
    EXPECT_TRUE(Vibrations().empty()) << "the first mark has no preset";
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Log, "Haptic feedback Quest"));
    EXPECT_TRUE(scheduler->played.empty()) << "quest and damage do not sound here";

    // Marked alone, Damage does vibrate, which shows that its place behind Quest was what held it
    // back.
    Mark(Type::Damage);
    Frame();
    ASSERT_EQ(Vibrations(), (std::vector<std::string>{"Damage"}));
    // PressButton has a preset as well, so only the Damage vibration still running stops it.
    Mark(Type::PressButton);
    Frame();  // 0.02 s into a 0.05 s preset
    EXPECT_EQ(Vibrations().size(), 1u) << "dropped, not queued";
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Log,
                             "Haptic feedback PressButton dismissed due to another haptic feedback is playing"));
    // Once the running vibration has ended, another frame adds nothing: the dismissed press is not
    // kept for later.
    harness.RunFrames(5);
    Frame();
    EXPECT_EQ(Vibrations().size(), 1u);
}

TEST_F(FeedbackSystemsTest, SwitchesOffLeaveTheMarksUnhandled) {
    Unit(true);
    switches->vibration = false;
    switches->sound = false;
    // Attack has both a preset and a cue, so only the switches can keep it quiet.
    Mark(Type::Attack);
    Frame();
    EXPECT_TRUE(Vibrations().empty());
    EXPECT_TRUE(scheduler->played.empty());
    switches->sound = true;
    Mark(Type::Attack);
    Frame();
    EXPECT_TRUE(Vibrations().empty());
    // One "Swing" and not two: the mark raised while sound was off has expired and is not made up
    // for.
    EXPECT_EQ(scheduler->played, (std::vector<std::string>{"Swing"}));
}

TEST_F(FeedbackSystemsTest, ThePlayersSwingsAndWoundsRaiseTheirMarks) {
    const Entity player = Unit(true);
    const Entity enemy = Unit(false);
    // Says who swings and who is hurt. An empty entity means nobody: it is not alive, so that step
    // is skipped. The lists hold the expected cues and patterns.
    struct Case {
        const char* name;
        Entity attacker;
        bool lucky;
        Entity damaged;
        std::vector<std::string> sounds;
        std::vector<std::string> vibrations;
    };
    // A lucky swing sounds but does not vibrate, as LuckyAttack has no preset; a wound to the
    // player does the opposite, as damage is not sounded here. What the enemy does or suffers
    // gives neither.
    const std::vector<Case> cases = {
        {"a swing", player, false, {}, {"Swing"}, {"Attack"}},
        {"a lucky swing", player, true, {}, {"Crit"}, {}},
        {"an enemy's swing", enemy, false, {}, {}, {}},
        {"damage dealt", {}, false, enemy, {}, {}},
        {"damage taken", {}, false, player, {}, {"Damage"}},
    };
    for (const Case& c : cases) {
        Haptics::Reset();
        scheduler->played.clear();
        // Lets the previous case's vibration run out, or it would block this one.
        harness.RunFrames(5);
        if (world->IsAlive(c.attacker)) {
            world->GetStash<Combat::DoAttackFrame>().Set(c.attacker, {});
            if (c.lucky) {
                world->GetStash<Combat::LuckyAttackFlag>().Set(c.attacker, {});
            }
        }
        Entity damage{};
        if (world->IsAlive(c.damaged)) {
            // A hit is an entity of its own that points at the unit it struck.
            damage = world->CreateEntity();
            world->GetStash<Combat::Damage>().Set(damage, {c.damaged, 3});
            world->GetStash<Combat::InflictedDamage>().Set(damage, {3, 10});
        }
        // The phases are stepped by hand: the feedback systems run in the late one, and the
        // cleanup below clears the marks before the next case.
        world->LateUpdate(0.02F);
        EXPECT_EQ(scheduler->played, c.sounds) << c.name;
        EXPECT_EQ(Vibrations(), c.vibrations) << c.name;
        world->CleanupUpdate(0.02F);
        // Taken off by hand, since a swing left on a unit would sound again in the next case. Both
        // units are cleared whichever of them attacked.
        for (const Entity unit : {player, enemy}) {
            world->GetStash<Combat::DoAttackFrame>().Remove(unit);
            world->GetStash<Combat::LuckyAttackFlag>().Remove(unit);
        }
        // In the swing cases no damage entity was made, and the empty one fails this check.
        if (world->IsAlive(damage)) {
            world->DisposeEntity(damage);
        }
    }
}

TEST_F(FeedbackSystemsTest, AHapticButtonMarksItsPressAndPlaysItsCueEvenAfterTheWorldIsGone) {
    GameObject& object = GameObject::Create("Button");
    auto& button = object.AddComponent<Kestrel::Engine::Button>();
    auto& entityButton = object.AddComponent<Ui::InteractEntityButton>();
    auto& cue = object.AddComponent<EventCue>();
    // Uses the fixture's scheduler, so the button's cue lands in the same list as the system's
    // sounds.
    cue.Construct(std::make_shared<AudioCueSource>(scheduler));
    cue.cue = Sfx("Tap");
    auto& haptic = object.AddComponent<Fx::HapticButton>();
    // The world wrapper is a member of the fixture, so the pointer must not delete it.
    haptic.Construct(std::shared_ptr<Ecs::ICobbleWorld>(&cobble, [](Ecs::ICobbleWorld*) {}));

    auto& marks = world->GetStash<PlayFeedbackFrame>();
    // A press can come through the plain button's event or through the entity button. Each gives
    // one mark and one "Tap" at once, before a frame has run.
    button.OnClick().Invoke();
    entityButton.Click();
    EXPECT_EQ(marks.Count(), 2u);
    EXPECT_EQ(scheduler->played, (std::vector<std::string>{"Tap", "Tap"}));
    Frame();
    // Two marks of the same frame still make a single vibration.
    EXPECT_EQ(Vibrations(), (std::vector<std::string>{"PressButton"}));
    EXPECT_EQ(marks.Count(), 0u);

    object.SetActive(false);
    button.OnClick().Invoke();
    EXPECT_EQ(marks.Count(), 0u) << "a disabled button is not listened to";
    object.SetActive(true);

    // From here on the marks reference must not be used, as its stash belonged to the world.
    world->Dispose();
    button.OnClick().Invoke();
    // Two taps from before plus this one, so the press on the inactive object made no sound
    // either.
    EXPECT_EQ(scheduler->played.size(), 3u) << "the sound plays without a world";
}

TEST(HapticInstallerTest, TheScenesPresetsAreBoundAboveItOnlyWhenItHasThem) {
    Kestrel::Testing::EngineHarness harness;
    const auto scene = Kestrel::Engine::EngineObjectModel::ObjectPtrOf(harness.runtime.GetSceneManager().GetActiveScene());
    auto project = Kestrel::Di::Container::Create();
    project->SetObjectModel(harness.runtime.GetObjectModel());
    // The child container is tied to the scene and searched, while the binding goes into its
    // parent, the project container.
    auto boot = project->CreateSubContainer();
    boot->SetHierarchyRoot(scene);

    Fx::HapticInstaller::BindSceneSettings(*boot, *project);
    EXPECT_FALSE(project->HasBinding<Fx::HapticSettings>()) << "none in the scene";

    GameObject& presets = GameObject::Create("Haptics");
    presets.SetActive(false);  // found on inactive objects too
    auto& settings = presets.AddComponent<Fx::HapticSettings>();
    // The same call as before on the same containers: the earlier one found nothing and left no
    // binding that could get in the way.
    Fx::HapticInstaller::BindSceneSettings(*boot, *project);
    // Comparing addresses proves that the scene's own component is bound and not a new one.
    EXPECT_EQ(project->Resolve<Fx::HapticSettings>().get(), &settings);
    // Torn down while the harness, and with it the scene's objects, still exists.
    project->Teardown();
}

}  // namespace
}  // namespace Cobbleton::Audio
