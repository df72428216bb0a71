/*
 * Checks the carriage window's data, tabs and selection, the late system that reacts to
 * constructions under an open window, and the timed hint bubble. The fixtures build on one
 * another: a train of plain entities, then a window constructed by hand over it, then the upgrade
 * system running on that window. Opening the window passes it a data object with the carriage list
 * and the selection, and later selections go through the window itself. Reports and sound cues
 * land in recording doubles, where the tests read what was announced and how often.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioCue.h"
#include "audio/AudioCueSource.h"
#include "audio/IAudioScheduler.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/settings/HomeSettings.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/rendering/Material.h"
#include "home/ui/CarriageHint.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/CarriageStateView.h"
#include "home/Registration.h"
#include "home/ui/CarriageCloseupContainer.h"
#include "home/ui/CarriageView.h"
#include "home/ui/UpgradeCarriageWindowSystem.h"
#include "buildings/repair/RepairCompleteFrame.h"
#include "home/carriages/CarriageSkin.h"
#include "ui/WindowFlags.h"
#include "items/ItemsTestSupport.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "world/actions/UnlockComponents.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

// Keeps the kinds of report in separate lists, so a test can count openings without upgrades
// getting in the way. Upgrades are written as "id:level" with the level counted from one.
struct RecordingSender final : Testing::QuietAnalyticEventsSender {
    void SendWindowOpen(std::string id, Kestrel::Ui::WindowTrigger) override { opened.push_back(std::move(id)); }
    void SendWindowClose(std::string id, Kestrel::Ui::WindowTrigger) override { closed.push_back(std::move(id)); }
    void SendCarriageUpgrade(std::string id, int level) override { upgrades.push_back(id + ":" + std::to_string(level)); }
    void SendCarriageUpgradeStart(std::string id, int level, const std::vector<Items::CountedEntityItem>&) override {
        starts.push_back(id + ":" + std::to_string(level));
    }
    std::vector<std::string> opened, closed, upgrades, starts;
};

// Keeps the names of the cues it is asked to play.
struct RecordingScheduler final : Audio::IAudioScheduler {
    // The four scheduling calls record the same thing, so a cue is noted whichever one the source
    // uses. The two that return a result report success, so the caller sees a cue that was
    // accepted.
    Result TrySchedule(const std::shared_ptr<Audio::SfxCue>& cue, Vector3, Vector3, PlaybackHandler&) override {
        played.push_back(cue->ID());
        return Result::Success;
    }
    Result TrySchedule(const std::shared_ptr<Audio::SfxCue>& cue, Vector3, Vector3, const Settings&,
                       PlaybackHandler&) override {
        played.push_back(cue->ID());
        return Result::Success;
    }
    void ForceSchedule(const std::shared_ptr<Audio::SfxCue>& cue, Vector3, Vector3, PlaybackHandler&) override {
        played.push_back(cue->ID());
    }
    void ForceSchedule(const std::shared_ptr<Audio::SfxCue>& cue, Vector3, Vector3, const Settings&,
                       PlaybackHandler&) override {
        played.push_back(cue->ID());
    }
    std::vector<std::string> played;
};

// A train of a locomotive and carriages by hand; templates of three levels, each kind with its
// welcome cue named after it.
struct Train {
    Entity Template(const std::string& modelId, int levels, int requirement = 0) {
        const Entity entity = World().CreateEntity();
        CarriageTemplate value;
        value.modelId = modelId;
        value.welcomeSound = std::make_shared<Audio::SfxCue>();
        // The cue carries the model id as its name, which lets the played list be read as a list
        // of carriage kinds.
        value.welcomeSound->SetName(modelId);
        for (int i = 0; i < levels; ++i) {
            CarriageTemplate::Level level;
            level.locomotiveLevelIndexRequirement = requirement;
            level.constructionTime = 30;
            value.levels.push_back(level);
        }
        World().GetStash<CarriageTemplate>().Set(entity, value);
        return entity;
    }
    Entity Locomotive(int levelIndex) {
        const Entity entity = World().CreateEntity();
        World().GetStash<LocomotiveComponent>().Set(entity, {});
        // The locomotive's template has five levels, so at index 2 it still has upgrades ahead and
        // requirements above its level can be tested.
        World().GetStash<BaseCarriageComponent>().Set(entity, {Template("LOCOMOTIVE", 5), levelIndex});
        return entity;
    }
    Entity Carriage(const std::string& modelId, int line, int slot, int levelIndex = 0, int levels = 3,
                    int requirement = 0) {
        const Entity entity = World().CreateEntity();
        // The slot has no visual holder. Tests that look for skins assign one in the stash first.
        World().GetStash<CarriageSlotComponent>().Set(entity, {line, slot, {}, {}});
        World().GetStash<BaseCarriageComponent>().Set(entity, {Template(modelId, levels, requirement), levelIndex});
        return entity;
    }
    Kestrel::Ecs::World& World() { return *items.world; }

    Kestrel::Testing::EngineHarness engine;
    Testing::ItemWorld items;
};

struct WindowFixture : Train {
    // The hint and the icon are assigned before the window is constructed, and the world is
    // injected before data is handed over, since the window reads components once it opens. The
    // sender and the audio source are real objects here; the other services are null.
    WindowFixture() {
        GameObject& object = GameObject::Create("CarriageWindow");
        window = &object.AddComponent<CarriageWindow>();
        GameObject& bubble = GameObject::Create("Hint", &object.GetTransform());
        window->hint = &bubble.AddComponent<CarriageHint>();
        icon = &GameObject::Create("Icon", &object.GetTransform());
        window->upgradeAnimatedIcon = icon;
        window->Construct(nullptr, sender, nullptr, nullptr, std::make_shared<Audio::AudioCueSource>(scheduler));
        window->InjectWorld(World());
    }
    // With no list given, the window shows the locomotive and the selected carriage. To open on
    // the locomotive itself, pass a list, or it would appear twice.
    void Open(Entity selected, std::vector<Entity> carriages = {}) {
        if (carriages.empty()) {
            carriages = {locomotive, selected};
        }
        window->HandleData(std::make_shared<CarriageWindow::Data>(carriages, selected, Entity{}, locomotive,
                                                                  Kestrel::Engine::Ref<CarriageCloseupContainer>{}));
    }

    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    std::shared_ptr<RecordingScheduler> scheduler = std::make_shared<RecordingScheduler>();
    // The default initializer may call Locomotive because the base Train, with its world, is
    // already complete at this point. Index 2 is the third level, the number the requirement cases
    // are built around.
    Entity locomotive = Locomotive(2);
    CarriageWindow* window = nullptr;
    GameObject* icon = nullptr;
};

TEST(CarriageWindowTest, TheLastLevelOffersNoUpgradeAndCountsAsMet) {
    WindowFixture home;
    // Index 2 of three levels is the last. The requirement of 4 is above the locomotive's index 2,
    // so a check against the current level would report it as not met; with no next level there is
    // nothing to require.
    const Entity warehouse = home.Carriage("CARRIAGE_WAREHOUSE", 0, 0, 2, 3, 4);
    home.Open(warehouse);
    const UpgradeCarriageView::Data view = home.window->BuildViewData();
    EXPECT_TRUE(view.IsMaxLevel);
    EXPECT_FALSE(view.UpgradeLevel.has_value());
    EXPECT_TRUE(view.DoneLevelRequirement) << "the requirement of a level that does not exist";
    EXPECT_EQ(view.CarriageId, "CARRIAGE_WAREHOUSE");
    EXPECT_EQ(home.sender->opened, std::vector<std::string>{"CarriageWindow"});
}

TEST(CarriageWindowTest, TheLocomotiveRequirementCountsABuiltLevelOnly) {
    struct Case {
        int requirement;
        bool underConstruction;
        bool met;
    };
    // The locomotive stands at index 2. When it is not under construction, requirements 1 and 2
    // are met and 3 is not. While it is being built, index 2 is not reached yet and index 1
    // counts: 1 is still met, 2 no longer is.
    const Case cases[] = {{1, false, true}, {1, true, true}, {2, false, true}, {2, true, false}, {3, false, false}};
    for (const Case& c : cases) {
        WindowFixture home;
        const Entity carriage = home.Carriage("CARRIAGE_WAREHOUSE", 0, 0, 0, 3, c.requirement);
        if (c.underConstruction) {
            home.World().GetStash<Buildings::BrokenObjectComponent>().Set(home.locomotive, {});
        }
        home.Open(carriage);
        EXPECT_EQ(home.window->IsLocomotiveLevelRequirementDone(c.requirement), c.met)
            << "requirement " << c.requirement << (c.underConstruction ? " under construction" : "");
        // The levels of the template share one requirement, so the view data has to agree with the
        // direct question above.
        EXPECT_EQ(home.window->BuildViewData().DoneLevelRequirement, c.met) << "requirement " << c.requirement;
    }
}

TEST(CarriageWindowTest, TabsArePlacedByTheSlotsRunningNumber) {
    WindowFixture home;
    const Entity lineOne = home.Carriage("CARRIAGE_A", 1, 0);
    const Entity secondSlot = home.Carriage("CARRIAGE_B", 0, 1);
    home.Open(lineOne, {home.locomotive, lineOne, secondSlot});
    const std::vector<CarriageTabEntry> tabs = home.window->BuildTabEntries();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0].positionIndex, 0) << "the locomotive";
    EXPECT_EQ(tabs[1].positionIndex, 3) << "line 1, slot 0";
    EXPECT_EQ(tabs[2].positionIndex, 2) << "line 0, slot 1";
    EXPECT_EQ(tabs[2].modelId, "CARRIAGE_B");
}

TEST(CarriageWindowTest, SelectingAFinishedLockedCarriageUnlocksItOnceAndSwitchesOnlyWhenItIsAnother) {
    WindowFixture home;
    const Entity shown = home.Carriage("CARRIAGE_A", 0, 0, 1);
    const Entity other = home.Carriage("CARRIAGE_B", 0, 1, 2);
    // Locked without a broken component means finished and waiting to be collected, so a selection
    // may unlock it.
    home.World().GetStash<Ecs::Actions::IsLocked>().Set(shown, {});
    home.World().GetStash<Ecs::Actions::IsLocked>().Set(other, {});
    home.Open(shown, {home.locomotive, shown, other});

    home.window->HandleSelection(shown);
    EXPECT_TRUE(home.World().GetStash<Ecs::Actions::UnlockRequest>().Has(shown));
    EXPECT_EQ(home.sender->upgrades, std::vector<std::string>{"CARRIAGE_A:2"});
    EXPECT_EQ(home.window->CarriageEntity(), shown);
    EXPECT_EQ(home.sender->opened.size(), 1u) << "the selected tab does not reopen";

    // This selection does two things: it unlocks the other carriage, index 2 reported as level 3,
    // and it switches the window. The single "CARRIAGE_A" in the played list shows that selecting
    // the tab already shown did not play its cue again.
    home.window->HandleSelection(other);
    EXPECT_EQ(home.sender->upgrades, (std::vector<std::string>{"CARRIAGE_A:2", "CARRIAGE_B:3"}));
    EXPECT_EQ(home.window->CarriageEntity(), other);
    EXPECT_EQ(home.sender->opened.size(), 2u) << "every switch reports the open again";
    EXPECT_EQ(home.scheduler->played, (std::vector<std::string>{"CARRIAGE_A", "CARRIAGE_B"}))
        << "and plays the shown kind's welcome cue";

    // Still under construction: nothing to unlock.
    home.World().GetStash<Ecs::Actions::UnlockRequest>().Remove(shown);
    // The carriage is still locked but now broken as well, which means construction is running.
    // The old request was removed first, so a new one would be noticed. The window must switch
    // back without unlocking or reporting.
    home.World().GetStash<Buildings::BrokenObjectComponent>().Set(shown, {});
    home.window->HandleSelection(shown);
    EXPECT_FALSE(home.World().GetStash<Ecs::Actions::UnlockRequest>().Has(shown));
    EXPECT_EQ(home.sender->upgrades.size(), 2u);
    EXPECT_EQ(home.window->CarriageEntity(), shown);
}

TEST(CarriageWindowTest, AWindowWithoutAModuleOnlyShowsTheConstructionIcon) {
    WindowFixture home;
    const Entity carriage = home.Carriage("CARRIAGE_A", 0, 0);
    home.Open(carriage);
    ASSERT_EQ(home.window->Module(), nullptr);
    EXPECT_FALSE(home.icon->ActiveSelf());
    // There is no module to draw the timer, so the icon is the one visible effect. Both this call
    // and UpdateView have to work without a module.
    home.window->UpdateTimer(10, 0.5f);
    EXPECT_TRUE(home.icon->ActiveSelf());
    home.window->UpdateView(false);
    EXPECT_FALSE(home.icon->ActiveSelf());
    home.World().GetStash<Ecs::Timers::Timer>().Set(carriage, Ecs::Timers::Timer(30));
    // Selecting the carriage already shown does not open it again, so the test goes to the
    // locomotive and back to make the window look at the new timer.
    home.window->HandleSelection(home.locomotive);
    home.window->HandleSelection(carriage);
    EXPECT_TRUE(home.icon->ActiveSelf()) << "opened on a running construction";
}

// The window with the late system over it.
struct OpenWindow : WindowFixture {
    // The window is opened and its entity committed with the opened flag before the system wakes,
    // so the system starts with a window already there. Tests that need other services replace the
    // system afterwards and then have to call SetWorld and OnAwake again.
    void Start(Entity shown) {
        Open(shown);
        const Entity windowEntity = World().CreateEntity();
        World().GetStash<CarriageWindowComponent>().Set(windowEntity, {window});
        World().GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(windowEntity, {});
        World().Commit();
        system = std::make_shared<UpgradeCarriageWindowSystem>(nullptr, nullptr, sender);
        system->SetWorld(&World());
        system->OnAwake();
    }
    // The construction of `carriage` ends this frame; its state view shows the repair.
    GameObject& Finish(Entity carriage) {
        GameObject& complete = GameObject::Create("Complete");
        // Hidden at the start, so that finding it active later means the system switched it on.
        complete.SetActive(false);
        const Entity view = World().CreateEntity();
        CarriageStateViewComponent stateView;
        stateView.completeState = &complete;
        World().GetStash<CarriageStateViewComponent>().Set(view, stateView);
        // The holder is the link from a carriage to its state view. Without it the system could
        // not find the object to show.
        World().GetStash<CarriageStateViewHolder>().Set(carriage, {view});
        World().GetStash<Buildings::RepairCompleteFrame>().Set(carriage, {});
        World().Commit();
        system->OnUpdate(0);
        return complete;
    }

    std::shared_ptr<UpgradeCarriageWindowSystem> system;
};

TEST(UpgradeCarriageWindowSystemTest, AConstructionFinishedUnderTheWindowUnlocksAtOnceAndNoneElsewhere) {
    // The same steps run for the shown carriage and for another one. The second must get no
    // request, no report and no changed look, because it is not the one in the window.
    for (const bool underTheWindow : {true, false}) {
        OpenWindow home;
        const Entity shown = home.Carriage("CARRIAGE_A", 0, 0, 1);
        const Entity other = home.Carriage("CARRIAGE_B", 0, 1, 1);
        home.Start(shown);
        const Entity finished = underTheWindow ? shown : other;
        GameObject& complete = home.Finish(finished);
        EXPECT_EQ(home.World().GetStash<Ecs::Actions::UnlockRequest>().Has(finished), underTheWindow);
        EXPECT_EQ(complete.ActiveSelf(), underTheWindow);
        EXPECT_EQ(home.sender->upgrades,
                  underTheWindow ? std::vector<std::string>{"CARRIAGE_A:2"} : std::vector<std::string>{});
    }
}

TEST(UpgradeCarriageWindowSystemTest, AStartedConstructionGivesTheSkinsTheRepairMaterialAndSkipsAStub) {
    OpenWindow home;
    const Entity shown = home.Carriage("CARRIAGE_A", 0, 0, 1);
    home.Start(shown);
    GameObject& holder = GameObject::Create("Holder");
    home.World().GetStash<CarriageSlotComponent>().Get(shown).visualHolder = &holder.GetTransform();
    // Created before the skin, so a walk through the holder's children meets an object without a
    // skin component first and has to go on past it.
    GameObject::Create("Stub", &holder.GetTransform());
    GameObject& skinObject = GameObject::Create("Skin", &holder.GetTransform());
    GameObject& activeOnly = GameObject::Create("Lamp", &skinObject.GetTransform());
    auto& skin = skinObject.AddComponent<CarriageSkin>();
    skin.activeOnlyObjects = {&activeOnly};
    home.World().GetStash<Buildings::RepairStartFrame>().Set(shown, {});
    home.World().Commit();
    // This system was created without settings, so no repair material is available. Hiding the
    // working parts must still happen.
    home.system->OnUpdate(0);
    EXPECT_FALSE(activeOnly.ActiveSelf()) << "the working-only parts of the skin are hidden";
}

TEST(UpgradeCarriageWindowSystemTest, TheSettingsRepairMaterialIsGivenToTheSkinsOfAStartedConstruction) {
    OpenWindow home;
    const Entity shown = home.Carriage("CARRIAGE_A", 0, 0, 1);
    home.Start(shown);
    auto settings = std::make_shared<HomeSettings>();
    settings->repairCarriageMaterial.key = "Props/Locked";
    // The system made by Start has no settings, so it is replaced by one that has them and is
    // started from the beginning.
    home.system = std::make_shared<UpgradeCarriageWindowSystem>(nullptr, settings, home.sender);
    home.system->SetWorld(&home.World());
    home.system->OnAwake();
    GameObject& holder = GameObject::Create("Holder");
    home.World().GetStash<CarriageSlotComponent>().Get(shown).visualHolder = &holder.GetTransform();
    GameObject& skinObject = GameObject::Create("Skin", &holder.GetTransform());
    auto& renderer = skinObject.AddComponent<Kestrel::Engine::MeshRenderer>();
    // The renderer starts with one material made from another shader. The swap has to keep the
    // number of materials at one and put in the material named by the key.
    renderer.SetSharedMaterials({std::make_shared<Kestrel::Engine::Material>(Kestrel::Engine::Shader::Find("Plain"))});
    auto& skin = skinObject.AddComponent<CarriageSkin>();
    skin.skinRenderers = {&renderer};
    home.World().GetStash<Buildings::RepairStartFrame>().Set(shown, {});
    home.World().Commit();
    home.system->OnUpdate(0);
    ASSERT_EQ(renderer.SharedMaterials().size(), 1u);
    ASSERT_NE(renderer.SharedMaterials()[0], nullptr);
    EXPECT_EQ(renderer.SharedMaterials()[0]->Name(), "Props/Locked");
}

TEST(UpgradeCarriageWindowSystemTest, TheCloseupShowsThePreviousLevelWhileBuildingAndTheFirstAtIndexZero) {
    struct Case {
        const char* name;
        int levelIndex;
        bool building;
        const char* skin;
    };
    // While a construction runs, the closeup shows the level before: index 1 gives skin 0. At
    // index 0 there is no earlier level, so it stays at skin 0 and does not go to -1. Once built,
    // index 1 shows skin 1.
    const Case cases[] = {{"building level 2", 1, true, "Skin_0"},
                          {"building the first level", 0, true, "Skin_0"},
                          {"built at level 2", 1, false, "Skin_1"}};
    RegisterHomeComponents();  // the skins are copied
    for (const Case& c : cases) {
        OpenWindow home;
        const Entity shown = home.Carriage("CARRIAGE_A", 0, 0, c.levelIndex);
        auto& levels =
            home.World().GetStash<CarriageTemplate>().Get(home.World().GetStash<BaseCarriageComponent>().Get(shown).templateEntity).levels;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // The skins are named after their level index, which is how the closeup's skin is
            // traced back to a level at the end.
            auto& skin = GameObject::Create("Skin_" + std::to_string(i)).AddComponent<CarriageSkin>();
            levels[i].skinPrefab = std::static_pointer_cast<CarriageSkin>(skin.shared_from_this());
        }
        if (c.building) {
            // The running timer is what marks the construction in this test; no broken component
            // is set.
            home.World().GetStash<Ecs::Timers::Timer>().Set(shown, Ecs::Timers::Timer(30));
        }
        GameObject& closeupObject = GameObject::Create("Closeup");
        auto& closeup = closeupObject.AddComponent<CarriageCloseupContainer>();
        closeup.visualHolder = &GameObject::Create("Holder", &closeupObject.GetTransform()).GetTransform();
        home.Start(shown);
        home.system = std::make_shared<UpgradeCarriageWindowSystem>(
            std::static_pointer_cast<CarriageCloseupContainer>(closeup.shared_from_this()), nullptr, home.sender);
        home.system->SetWorld(&home.World());
        home.system->OnAwake();
        // The event sits on an entity of its own, not on the carriage. The update that sees it
        // fills the closeup for the carriage shown in the window.
        home.World().GetStash<CarriagesWindowReinitializeFrame>().Set(home.World().CreateEntity(), {});
        home.World().Commit();
        home.system->OnUpdate(0);
        ASSERT_NE(closeup.Skin(), nullptr) << c.name;
        // rfind with position 0 tests for a prefix. The closeup holds a copy of the skin, and this
        // lets the copy's name have something added at the end.
        EXPECT_EQ(closeup.Skin()->GetGameObject().Name().rfind(c.skin, 0), 0u)
            << c.name << ": " << closeup.Skin()->GetGameObject().Name();
    }
}

// The hint bubble alone: a 3 s delay at 1/60 s frames.
struct HintFixture {
    HintFixture() { hint = &GameObject::Create("Hint").AddComponent<CarriageHint>(); }
    // Turns seconds into whole frames at 60 a second, so 2.5 becomes 150. A fraction of a frame is
    // cut off.
    void Seconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60)); }

    Kestrel::Testing::EngineHarness engine;
    CarriageHint* hint = nullptr;
};

TEST(CarriageHintTest, HidesAfterItsDurationAndAShowRestartsTheCount) {
    HintFixture bubble;
    std::vector<bool> told;
    // The lambda refers to a local vector, while the event it is added to is reached through a
    // free function. The subscription has to be removed before the vector goes out of scope.
    const auto subscription = CarriageHintsToggled().Add([&told](bool shown) { told.push_back(shown); });
    bubble.hint->Show();
    bubble.Seconds(2);
    EXPECT_TRUE(bubble.hint->IsShown());
    bubble.hint->Show();
    // Four seconds have passed since the first show but two since the second, so the bubble is
    // still up. Another 1.5 makes 3.5, past the 3 second delay.
    bubble.Seconds(2);
    EXPECT_TRUE(bubble.hint->IsShown()) << "the second show restarted the count";
    bubble.Seconds(1.5f);
    EXPECT_FALSE(bubble.hint->IsShown());
    bubble.hint->Hide();
    CarriageHintsToggled().Remove(subscription);
    EXPECT_EQ(told, (std::vector<bool>{true, true, false})) << "each show, and one hide: a hidden bubble tells none";
}

TEST(CarriageHintTest, AHideLeavesNothingPendingAndADestroyedBubbleIsNotTouched) {
    HintFixture bubble;
    bubble.hint->Show();
    bubble.hint->Hide();
    bubble.Seconds(1);
    bubble.hint->Show();
    // The second show came one second in. At 3.5 seconds the first delay would have ended at 3,
    // while the second is due at 4, so a bubble still shown means that Hide cancelled the first.
    bubble.Seconds(2.5f);
    EXPECT_TRUE(bubble.hint->IsShown()) << "the first, cancelled delay hid nothing";
    // Half a second of the second delay is left at this point, so it would end within the frames
    // that follow.
    Kestrel::Engine::Object::Destroy(&bubble.hint->GetGameObject());
    bubble.Seconds(4);  // the sanitizers judge: no delay comes back to the bubble
}

}  // namespace
}  // namespace Cobbleton::Home
