/*
 * Runs the life of skills on units in three systems. SkillAssignmentSystem turns grant and removal
 * requests into a list sorted by priority on each unit, SkillSystem ticks that list and tries to
 * start a cast, and SkillProcessSystem advances running casts to their effect and their end. They
 * share state only through components: the skill list, the SkillProcess of a running cast, and the
 * casted, invoked and used flags that the filters test.
 */
#include "combat/skills/SkillSystems.h"

#include <algorithm>
#include <memory>

#include "combat/health/IsDeadFlag.h"
#include "combat/skills/BaseSkill.h"
#include "combat/skills/SkillComponents.h"
#include "combat/skills/SkillRequests.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

void SkillAssignmentSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    addFilter_ = &world.Filter().With<AddSkillsRequest>().Build();
    removeFilter_ = &world.Filter().With<RemoveSkillsRequest>().Build();
    adds_ = &world.GetStash<AddSkillsRequest>();
    removes_ = &world.GetStash<RemoveSkillsRequest>();
    skills_ = &world.GetStash<SkillsComponent>();
}

void SkillAssignmentSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // Grants are handled before removals, so a skill both granted and removed by requests in the
    // same update ends up removed.
    for (const Entity request : *addFilter_) {
        const AddSkillsRequest& add = adds_->Get(request);
        const Entity unit = add.entity;
        if (!unit.IsAlive()) {
            continue;
        }
        std::vector<std::shared_ptr<ISkill>> list;
        if (SkillsComponent* held = skills_->TryGet(unit)) {
            // The held list is moved out, so the component has no usable list until Set puts it
            // back below. Nothing between the two may leave this iteration early, or the unit
            // would lose its skills; the skips in the inner loop only pass over one entry.
            list = std::move(held->skillsByPriority);
        }
        for (const auto& data : add.allowedSkills) {
            if (!data) {
                continue;
            }
            std::shared_ptr<BaseSkill> skill = data->Create();
            if (!skill) {
                continue;
            }
            // Runs before the skill is in the unit's stored list, so OnAdd cannot find it there.
            skill->OnAdd(world, unit);
            list.push_back(std::move(skill));
        }
        // Higher priority comes first, and equal ones keep their order, so older skills stay ahead
        // of new ones. Held 5 and 2 plus a new 5 become old 5, new 5, 2. SkillSystem depends on
        // this order when it takes the first ready skill.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
        skills_->Set(unit, SkillsComponent{std::move(list)});
    }
    for (const Entity request : *removeFilter_) {
        const RemoveSkillsRequest& remove = removes_->Get(request);
        SkillsComponent* held = remove.entity.IsAlive() ? skills_->TryGet(remove.entity) : nullptr;
        if (held == nullptr) {
            continue;
        }
        auto& list = held->skillsByPriority;
        for (const auto& data : remove.skills) {
            if (!data) {
                continue;
            }
            // Each entry removes one skill at most: with two copies of an id held, one entry
            // leaves the second copy in place. Erasing keeps the rest in order, so no new sort is
            // needed.
            const auto found =
                std::find_if(list.begin(), list.end(), [&](const auto& skill) { return skill->Id() == data->id; });
            if (found == list.end()) {
                continue;
            }
            // Holds its own reference, because erase drops the list's one and invalidates the
            // iterator, while OnRemove still needs the skill.
            std::shared_ptr<ISkill> skill = *found;
            list.erase(found);
            skill->OnRemove(world, remove.entity);
        }
    }
}

void SkillSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    allFilter_ = &world.Filter().With<SkillsComponent>().Build();
    // Units that are casting, have just used a skill or are dead are kept out, so a second cast
    // cannot start over a running one.
    readyFilter_ = &world.Filter()
                        .With<SkillsComponent>()
                        .With<AllowSkillUsageFlag>()
                        .Without<CastedSkillFlag>()
                        .Without<InvokedSkillFlag>()
                        .Without<UsedSkillFlag>()
                        .Without<IsDeadFlag>()
                        .Build();
    statusFilter_ = &world.Filter().With<SkillsComponent>().Without<UsedSkillFlag>().Build();
    skills_ = &world.GetStash<SkillsComponent>();
    casted_ = &world.GetStash<CastedSkillFlag>();
}

void SkillSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    // Covers every unit with skills, whatever its flags; a skill that is casting does not tick.
    allFilter_->ForEach(*skills_, [&](Entity unit, SkillsComponent& skills) {
        for (const auto& skill : skills.skillsByPriority) {
            if (!skill->IsCasting()) {
                skill->OnTimerTick(world, unit, deltaTime);
            }
        }
    });

    // One try per frame: a kind that turns first is retried in the next frames until it casts.
    bool tried = false;
    for (const Entity unit : *readyFilter_) {
        SkillsComponent* skills = skills_->TryGet(unit);
        if (skills == nullptr) {
            continue;
        }
        for (const auto& skill : skills->skillsByPriority) {
            // RefreshReadiness runs only for a skill already marked ready. If it fails, the loop
            // moves on to the next lower priority and the frame's try is not used up.
            if (!skill->IsReady() || !skill->RefreshReadiness(world, unit)) {
                continue;
            }
            if (skill->TryStartCastingEffect(world, unit)) {
                casted_->TryAdd(unit);
            }
            // Set even when the cast did not start, since a caster that is still turning has used
            // the try. The casted flag is added only on success.
            tried = true;
            break;
        }
        if (tried) {
            // Ends the whole update, so the status pass below runs only in frames without a try.
            return;
        }
    }

    statusFilter_->ForEach(*skills_, [&](Entity unit, SkillsComponent& skills) {
        for (const auto& skill : skills.skillsByPriority) {
            skill->UpdateStatus(world, unit, deltaTime);
        }
    });
}

void SkillProcessSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    processFilter_ = &world.Filter().With<SkillProcess>().Build();
    // The missing invoked flag is what keeps the effect to one run per cast, since the time stays
    // past the moment on later frames.
    invokeFilter_ = &world.Filter().With<SkillProcess>().Without<InvokedSkillFlag>().Without<IsDeadFlag>().Build();
    finishFilter_ = &world.Filter().With<SkillProcess>().Without<UsedSkillFlag>().Without<IsDeadFlag>().Build();
    deadFilter_ = &world.Filter().With<SkillProcess>().With<IsDeadFlag>().Build();
    processes_ = &world.GetStash<SkillProcess>();
    casted_ = &world.GetStash<CastedSkillFlag>();
    invoked_ = &world.GetStash<InvokedSkillFlag>();
    used_ = &world.GetStash<UsedSkillFlag>();
    interrupted_ = &world.GetStash<SkillInterruptedFrame>();
    Ecs::Extensions::RegisterOneFrameFilter<SkillInterruptedFrame>(world,
                                                                   Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void SkillProcessSystem::OnUpdate(float deltaTime) {
    if (processFilter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // Time advances before the checks, so this frame's step already counts. With a timing of 0.4
    // and steps of 0.25, the first frame reaches 0.25 and waits; the second reaches 0.5 and
    // invokes.
    processFilter_->ForEach(*processes_, [&](Entity, SkillProcess& process) { process.time01 += deltaTime; });
    for (const Entity unit : *invokeFilter_) {
        SkillProcess* process = processes_->TryGet(unit);
        if (process == nullptr || process->time01 < process->invokeEffectTiming) {
            continue;
        }
        // The effect may change the unit's components: hold the skill, not the process.
        const std::shared_ptr<ISkill> skill = process->skill;
        if (skill) {
            skill->InvokeEffect(world, unit);
        }
        // Added even when the process holds no skill, so such a cast still counts as invoked and
        // runs on to its end.
        invoked_->TryAdd(unit);
    }
    // Runs after the invoke loop, so one long step that passes both the effect moment and the
    // duration still fires the effect before the cast is closed.
    for (const Entity unit : *finishFilter_) {
        const SkillProcess* process = processes_->TryGet(unit);
        if (process == nullptr || process->time01 < process->duration) {
            continue;
        }
        used_->TryAdd(unit);
        casted_->Remove(unit);
        // Ends the cast; the process pointer must not be used after this.
        processes_->Remove(unit);
    }
    // The other two loops exclude dead casters, so their casts can end only here, with the
    // interrupted mark in place of the used flag.
    for (const Entity unit : *deadFilter_) {
        processes_->Remove(unit);
        interrupted_->TryAdd(unit);
    }
}

}  // namespace Cobbleton::Combat
