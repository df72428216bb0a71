#pragma once

#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

struct AddSkillsRequest;
struct RemoveSkillsRequest;
struct SkillsComponent;
struct SkillProcess;
struct CastedSkillFlag;
struct InvokedSkillFlag;
struct UsedSkillFlag;
struct SkillInterruptedFrame;

// Gives units the skills their requests name (kept sorted by priority, stably) and takes them away
// by id, the first match per element.
class SkillAssignmentSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* addFilter_ = nullptr;
    Kestrel::Ecs::Filter* removeFilter_ = nullptr;
    Kestrel::Ecs::Stash<AddSkillsRequest>* adds_ = nullptr;
    Kestrel::Ecs::Stash<RemoveSkillsRequest>* removes_ = nullptr;
    Kestrel::Ecs::Stash<SkillsComponent>* skills_ = nullptr;
};

// Ticks cooldowns, starts at most one ready skill per frame (the first allowed unit's highest
// ready one), and otherwise refreshes readiness. A ready skill whose kind no longer holds at the
// try (its target died or left) is passed over as not ready, so it cannot stall every unit.
class SkillSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* allFilter_ = nullptr;
    Kestrel::Ecs::Filter* readyFilter_ = nullptr;
    Kestrel::Ecs::Filter* statusFilter_ = nullptr;
    Kestrel::Ecs::Stash<SkillsComponent>* skills_ = nullptr;
    Kestrel::Ecs::Stash<CastedSkillFlag>* casted_ = nullptr;
};

// Runs casts: invokes the effect at its moment, finishes at the clip's end, and drops the cast of
// a caster that died (SkillInterruptedFrame, no effect).
class SkillProcessSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* processFilter_ = nullptr;
    Kestrel::Ecs::Filter* invokeFilter_ = nullptr;
    Kestrel::Ecs::Filter* finishFilter_ = nullptr;
    Kestrel::Ecs::Filter* deadFilter_ = nullptr;
    Kestrel::Ecs::Stash<SkillProcess>* processes_ = nullptr;
    Kestrel::Ecs::Stash<CastedSkillFlag>* casted_ = nullptr;
    Kestrel::Ecs::Stash<InvokedSkillFlag>* invoked_ = nullptr;
    Kestrel::Ecs::Stash<UsedSkillFlag>* used_ = nullptr;
    Kestrel::Ecs::Stash<SkillInterruptedFrame>* interrupted_ = nullptr;
};

}  // namespace Cobbleton::Combat
