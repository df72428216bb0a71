// links: cobbleton_platform_ecs
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/ecs/World.h"

#include "AllocationCounter.h"

using namespace Kestrel::Ecs;

namespace {

// The one component the loops write to; Velocity and Mass are only read. The defaults matter
// because entities are added without explicit values.
struct Position {
    float x = 0;
    float y = 0;
};
struct Velocity {
    float dx = 1;
    float dy = 1;
};
// With the default velocity of 1 and mass of 2, a three-component pass moves x and y by 2.
struct Mass {
    float value = 2;
};
// Populated gives this to no entity, so the add and remove benchmarks always start from its
// absence.
struct Extra {
    int value = 0;
};

// Adds the allocations made during its scope to a total, so that only the measured work is
// counted and not the benchmark library's own bookkeeping.
class CountAllocations {
public:
    // Keeps a reference to the total, which must outlive this object, and remembers the counter's
    // value at the start of the scope.
    explicit CountAllocations(std::size_t& total) : total_(total), start_(BenchSupport::Allocations()) {}
    // Copying is ruled out because each copy would add the same difference to the total again.
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    // The total is updated only here, so it must be read after the scope has closed.
    ~CountAllocations() { total_ += BenchSupport::Allocations() - start_; }

private:
    std::size_t& total_;
    std::size_t start_;
};

// A world of `count` entities holding Position, Velocity and Mass, with filters over one, two
// and three of them.
struct Populated {
    // Every entity gets all three components, so the filters one, two and three each match all
    // `count` entities and differ only in how many types they test.
    explicit Populated(std::size_t count) {
        auto& positions = world.GetStash<Position>();
        auto& velocities = world.GetStash<Velocity>();
        auto& masses = world.GetStash<Mass>();
        for (std::size_t i = 0; i < count; ++i) {
            const Entity entity = world.CreateEntity();
            positions.Add(entity);
            velocities.Add(entity);
            masses.Add(entity);
        }
        // The filters are built after the entities exist, and the commit below settles both before
        // a benchmark uses them.
        one = &world.Filter().With<Position>().Build();
        two = &world.Filter().With<Position>().With<Velocity>().Build();
        three = &world.Filter().With<Position>().With<Velocity>().With<Mass>().Build();
        world.Commit();
    }
    World world;
    // Not owned: these point at filters obtained from the world above and are valid only while it
    // lives.
    Filter* one;
    Filter* two;
    Filter* three;
};

// perIteration must be the number of entities handled in one iteration, or the time per entity is
// scaled wrongly.
void Report(benchmark::State& state, std::size_t perIteration, std::size_t allocated) {
    // Rate and invert together give elapsed seconds divided by entities handled. 500 iterations
    // over 10,000 entities in 0.01 s give 2e-9, which the library prints with a unit prefix as 2n.
    state.counters["ns/entity"] =
        benchmark::Counter(static_cast<double>(state.iterations() * perIteration),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The total over all iterations, not an average, so even one allocation in a long run shows
    // up.
    state.counters["allocs"] = static_cast<double>(allocated);
}

// Iterating a filter with a range-for and reading components through Stash::Get.
template <int Components>
void BM_RangeFor(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    auto& velocities = populated.world.GetStash<Velocity>();
    auto& masses = populated.world.GetStash<Mass>();
    // Picks the filter that tests as many types as the loop body reads.
    Filter& filter = Components == 1 ? *populated.one : Components == 2 ? *populated.two : *populated.three;
    filter.FirstOrDefault();  // the first loop lists the members
    std::size_t allocated = 0;
    for (auto _ : state) {
        // Opened inside the loop body and closed at its end, so one difference is added per
        // iteration.
        CountAllocations counting(allocated);
        for (Entity entity : filter) {
            auto& position = positions.Get(entity);
            // Decided at compile time, so the loop carries no branch on the number of components.
            if constexpr (Components == 1) {
                position.x += 1.0f;
            } else if constexpr (Components == 2) {
                const auto& velocity = velocities.Get(entity);
                position.x += velocity.dx;
                position.y += velocity.dy;
            } else {
                const auto& velocity = velocities.Get(entity);
                const float mass = masses.Get(entity).value;
                position.x += velocity.dx * mass;
                position.y += velocity.dy * mass;
            }
        }
        // Makes the compiler treat the component writes as observed; otherwise it could merge or
        // drop them across iterations.
        benchmark::ClobberMemory();
    }
    Report(state, count, allocated);
}

// The same loops through Filter::ForEach, the form the system bases use.
template <int Components>
void BM_ForEach(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    auto& velocities = populated.world.GetStash<Velocity>();
    auto& masses = populated.world.GetStash<Mass>();
    // All three filters are primed, though each instantiation loops over just one of them.
    populated.three->FirstOrDefault();
    populated.two->FirstOrDefault();
    populated.one->FirstOrDefault();
    std::size_t allocated = 0;
    for (auto _ : state) {
        CountAllocations counting(allocated);
        if constexpr (Components == 1) {
            // ForEach hands the components to the lambda directly, so the body makes no Stash::Get
            // call of its own.
            populated.one->ForEach(positions, [](Entity, Position& position) { position.x += 1.0f; });
        } else if constexpr (Components == 2) {
            populated.two->ForEach(positions, velocities, [](Entity, Position& position, Velocity& velocity) {
                position.x += velocity.dx;
                position.y += velocity.dy;
            });
        } else {
            populated.three->ForEach(positions, velocities, masses,
                                     [](Entity, Position& position, Velocity& velocity, Mass& mass) {
                                         position.x += velocity.dx * mass.value;
                                         position.y += velocity.dy * mass.value;
                                     });
        }
        benchmark::ClobberMemory();
    }
    Report(state, count, allocated);
}

// Also the divisor for the per-entity figures of the create, dispose, add and remove benchmarks,
// so each of their timed passes must handle exactly this many entities.
constexpr std::size_t Batch = 1000;

// Creating entities with two components, then disposing them, in batches of 1000 in a populated
// world whose filters follow every change (one commit per batch, as after a system). The first
// batch grows the world and is not measured.
void BM_CreateWithTwoComponents(benchmark::State& state) {
    Populated populated(static_cast<std::size_t>(state.range(0)));
    auto& world = populated.world;
    auto& positions = world.GetStash<Position>();
    auto& velocities = world.GetStash<Velocity>();
    std::vector<Entity> batch(Batch);
    // Overwrites every handle in batch, so the previous batch must already be disposed or its
    // entities would stay in the world for good.
    auto create = [&] {
        for (auto& entity : batch) {
            entity = world.CreateEntity();
            positions.Add(entity);
            velocities.Add(entity);
        }
        // Inside create, so the cost of bringing the filters up to date is part of the measured
        // time.
        world.Commit();
    };
    auto dispose = [&] {
        for (const auto& entity : batch) {
            world.DisposeEntity(entity);
        }
        world.Commit();
    };
    create();
    dispose();
    std::size_t allocated = 0;
    for (auto _ : state) {
        {
            // The inner block ends the count before timing is paused, which leaves the disposal
            // below out of both figures.
            CountAllocations counting(allocated);
            create();
        }
        state.PauseTiming();
        // Returns the world to its starting population, so every iteration creates into a world of
        // the same size.
        dispose();
        state.ResumeTiming();
    }
    Report(state, Batch, allocated);
}

// The mirror image of the creation benchmark: disposal and its commit are timed, and creation
// happens while timing is paused.
void BM_Dispose(benchmark::State& state) {
    Populated populated(static_cast<std::size_t>(state.range(0)));
    auto& world = populated.world;
    auto& positions = world.GetStash<Position>();
    auto& velocities = world.GetStash<Velocity>();
    std::vector<Entity> batch(Batch);
    auto create = [&] {
        for (auto& entity : batch) {
            entity = world.CreateEntity();
            positions.Add(entity);
            velocities.Add(entity);
        }
        world.Commit();
    };
    // One full round of create and dispose grows the storage. The second create then leaves a live
    // batch for the first iteration.
    create();
    for (const auto& entity : batch) {
        world.DisposeEntity(entity);
    }
    world.Commit();
    create();
    std::size_t allocated = 0;
    for (auto _ : state) {
        {
            CountAllocations counting(allocated);
            for (const auto& entity : batch) {
                world.DisposeEntity(entity);
            }
            world.Commit();
        }
        state.PauseTiming();
        // Refills the batch for the next iteration. Without it the next pass would dispose
        // entities that are already gone.
        create();
        state.ResumeTiming();
    }
    Report(state, Batch, allocated);
}

// Adding a component to 1000 existing entities and removing it again (one commit after each
// pass), with filters that include and exclude it.
template <bool Remove>
void BM_AddOrRemoveComponent(benchmark::State& state) {
    // The populated world must hold at least Batch entities, because the result is divided by
    // Batch whatever the batch's real size.
    Populated populated(static_cast<std::size_t>(state.range(0)));
    auto& world = populated.world;
    auto& extras = world.GetStash<Extra>();
    // The returned references are not needed: the two filters exist so that the world has to
    // maintain them. Adding Extra moves an entity from the second to the first, and removing it
    // moves it back.
    world.Filter().With<Position>().With<Extra>().Build();
    world.Filter().With<Position>().Without<Extra>().Build();
    std::vector<Entity> batch;
    // Takes the first 1,000 members of the filter and stops, so the same entities are used in
    // every iteration.
    for (Entity entity : *populated.one) {
        batch.push_back(entity);
        if (batch.size() == Batch) {
            break;
        }
    }
    auto add = [&] {
        for (const auto& entity : batch) {
            extras.Add(entity);
        }
        world.Commit();
    };
    auto remove = [&] {
        for (const auto& entity : batch) {
            extras.Remove(entity);
        }
        world.Commit();
    };
    // A warm-up pair that leaves the batch without Extra, the state in which each iteration begins
    // and ends.
    add();
    remove();
    std::size_t allocated = 0;
    for (auto _ : state) {
        if constexpr (Remove) {
            // The component has to be present before it can be removed, so it is added off the
            // clock.
            state.PauseTiming();
            add();
            state.ResumeTiming();
            // Opened after the untimed add and closed at the end of this branch, so it covers the
            // removal alone.
            CountAllocations counting(allocated);
            remove();
        } else {
            {
                // Closed before the pause, so the removal below is not counted.
                CountAllocations counting(allocated);
                add();
            }
            state.PauseTiming();
            remove();
            state.ResumeTiming();
        }
    }
    Report(state, Batch, allocated);
}

// Each N is a distinct empty type and so a component type of its own.
template <int N>
struct Tag {};

// A system that does nothing unless its filter has members.
class IdleSystem final : public ISystem {
public:
    // The phase decides when the system runs and kind which filter it builds. The two are
    // independent.
    IdleSystem(SystemPhase phase, int kind) : phase_(phase), kind_(kind) {}
    Kestrel::Ecs::World* World() const override { return world_; }
    void SetWorld(Kestrel::Ecs::World* world) override { world_ = world; }
    SystemPhase Phase() const override { return phase_; }
    // Needs SetWorld to have been called, and must itself run before OnUpdate, which uses the
    // filter and stash stored here.
    void OnAwake() override {
        auto builder = world_->Filter();
        // Every case requires a tag that no entity in the idle benchmark carries, so each filter
        // is empty however many entities there are. Kinds 0 to 399 spread over the four cases, 100
        // systems each; kind 6, for example, takes case 2.
        switch (kind_ % 4) {
            case 0:
                builder.With<Tag<0>>();
                break;
            case 1:
                builder.With<Tag<1>>().Without<Tag<2>>();
                break;
            case 2:
                builder.With<Tag<2>>().With<Position>();
                break;
            default:
                // Empty twice over: no entity has the tag, and every populated entity has the
                // excluded Mass.
                builder.With<Tag<3>>().With<Velocity>().Without<Mass>();
                break;
        }
        filter_ = &builder.Build();
        positions_ = &world_->GetStash<Position>();
    }
    void OnUpdate(float) override {
        // The path being measured: with no members, an update is one virtual call and this test.
        if (filter_->IsEmpty()) {
            return;
        }
        filter_->ForEach(*positions_, [](Entity, Position& position) { position.x += 1; });
    }
    void Dispose() override {}

private:
    SystemPhase phase_;
    int kind_;
    // Null until SetWorld; the two pointers below stay null until OnAwake.
    Kestrel::Ecs::World* world_ = nullptr;
    Filter* filter_ = nullptr;
    Stash<Position>* positions_ = nullptr;
};

// One whole world frame (one fixed step, update, late, cleanup) with 400 systems whose filters
// match nothing: 320 update, 30 fixed, 30 late and 20 cleanup systems.
void BM_IdleSystemsFrame(benchmark::State& state) {
    Populated populated(static_cast<std::size_t>(state.range(0)));
    auto& world = populated.world;
    auto group = world.CreateSystemsGroup();
    for (int i = 0; i < 400; ++i) {
        // The first test that holds wins, so 319 is the last update system, 349 the last fixed one
        // and 379 the last late one.
        const SystemPhase phase = i < 320   ? SystemPhase::Update
                                  : i < 350 ? SystemPhase::Fixed
                                  : i < 380 ? SystemPhase::Late
                                            : SystemPhase::Cleanup;
        group->AddSystem(std::make_shared<IdleSystem>(phase, i));
    }
    world.AddSystemsGroup(1, group);
    auto frame = [&] {
        world.FixedUpdate(0.02f);
        world.Update(0.016f);
        world.LateUpdate(0.016f);
        world.CleanupUpdate(0.016f);
    };
    // Two frames before the count starts, so that one-time work on first use is not reported as a
    // per-frame allocation.
    frame();
    frame();
    std::size_t allocated = 0;
    for (auto _ : state) {
        CountAllocations counting(allocated);
        frame();
    }
    // Report is not used here because the figure of interest is the time of a whole frame, not the
    // time per entity.
    state.counters["allocs"] = static_cast<double>(allocated);
}

// --- Reference loops, measured in the same run as the ECS work they are compared with.

// A plain sparse-set ECS: a generation per entity index and, per component type, a sparse array
// from entity index to a position in packed arrays of entities and values (swap-and-pop removal).
// No commit, no filters: a loop walks the smallest pool and tests the others.
struct PlainEntity {
    // The index selects the slot in every pool, and the generation tells apart successive entities
    // that reuse the same index.
    std::uint32_t index;
    std::uint32_t generation;
};

template <class T>
class PlainPool {
public:
    // The largest 32-bit value marks an index with no entry, so it can never serve as a position
    // in the packed arrays.
    static constexpr std::uint32_t Absent = ~std::uint32_t{0};

    // The size test comes first, because sparse_ grows only on Add and may be shorter than the
    // index.
    bool Contains(std::uint32_t index) const { return index < sparse_.size() && sparse_[index] != Absent; }
    // Adding twice returns the existing value and ignores the new one. The reference is good only
    // until the next Add or Remove, which may move the values.
    T& Add(std::uint32_t index, T value = {}) {
        if (index >= sparse_.size()) {
            // Grows to the larger of the needed size and double the current one: with 4 slots,
            // index 4 gives 8 and index 20 gives 21. New slots are filled with Absent.
            sparse_.resize(std::max<std::size_t>(index + 1, sparse_.size() * 2), Absent);
        }
        if (sparse_[index] != Absent) {
            return values_[sparse_[index]];
        }
        // The current size is the position the two pushes below will fill, so it must be read
        // before them.
        sparse_[index] = static_cast<std::uint32_t>(dense_.size());
        dense_.push_back(index);
        values_.push_back(std::move(value));
        return values_.back();
    }
    // The last entry fills the gap, which keeps the arrays packed but changes their order. With
    // entities 7, 3, 9, removing 7 moves 9 to position 0 and leaves 9, 3. An absent index is
    // ignored.
    void Remove(std::uint32_t index) {
        if (!Contains(index)) {
            return;
        }
        const std::uint32_t at = sparse_[index];
        const std::uint32_t last = dense_.back();
        dense_[at] = last;
        values_[at] = std::move(values_.back());
        sparse_[last] = at;
        // Must follow the line above. When the removed entry is itself the last one, both lines
        // write the same slot, and it has to end as Absent.
        sparse_[index] = Absent;
        dense_.pop_back();
        values_.pop_back();
    }
    // Does no check of its own: the index must be in the pool, as Contains would confirm.
    T& Get(std::uint32_t index) { return values_[sparse_[index]]; }
    std::size_t Size() const { return dense_.size(); }
    // The same order as Values: position i in one belongs to position i in the other. Adding to or
    // removing from this pool while walking the list is not allowed.
    const std::vector<std::uint32_t>& Entities() const { return dense_; }
    std::vector<T>& Values() { return values_; }

private:
    // Indexed by entity, with Absent for gaps; dense_ and values_ are indexed by position and
    // always have equal length.
    std::vector<std::uint32_t> sparse_;
    std::vector<std::uint32_t> dense_;
    std::vector<T> values_;
};

struct PlainRegistry {
    // Reuses the most recently freed index if there is one, otherwise appends a slot at generation
    // 1. An index created at 1 goes to 2 on Destroy and to 3 on the next Create, so an old handle
    // never equals the new one.
    PlainEntity Create() {
        if (!free.empty()) {
            const std::uint32_t index = free.back();
            free.pop_back();
            return PlainEntity{index, ++generations[index]};
        }
        generations.push_back(1);
        return PlainEntity{static_cast<std::uint32_t>(generations.size() - 1), 1};
    }
    // Destroying strips the entity from every pool, as such registries do.
    void Destroy(PlainEntity entity) {
        // Remove ignores an index it does not hold, so every pool can be asked without testing
        // first. A pool added to this struct needs its line here too, or a reused index would
        // inherit old components.
        positions.Remove(entity.index);
        velocities.Remove(entity.index);
        masses.Remove(entity.index);
        extras.Remove(entity.index);
        markers.Remove(entity.index);
        // The generation is not compared with the handle's, so an entity must be destroyed only
        // once; a second call would put its index on the free list twice.
        ++generations[entity.index];
        free.push_back(entity.index);
    }

    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> free;
    PlainPool<Position> positions;
    PlainPool<Velocity> velocities;
    PlainPool<Mass> masses;
    PlainPool<Extra> extras;
    PlainPool<Tag<0>> markers;
};

// Takes a copy because nth_element reorders its input. With an even count it returns the upper of
// the two middle values, so 1, 2, 3, 4 gives 3. An empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The median ratio of every comparison, printed after the run.
struct RatioLine {
    std::string name;
    double ratio;
    double target;
};
// One list for the whole process: Paired writes to it during the runs, and main prints it
// afterwards.
std::vector<RatioLine>& Ratios() {
    static std::vector<RatioLine> ratios;
    return ratios;
}

// Times the reference and the ECS work alternately, once each per iteration (so both see the same
// machine load), and reports the median time of each per entity and the median of their ratios.
class Paired {
public:
    // perRound is the number of entities one round handles. Room for 65,536 rounds is reserved up
    // front; beyond that the vectors simply grow.
    Paired(benchmark::State& state, std::size_t perRound) : state_(state), perRound_(perRound) {
        reference_.reserve(1 << 16);
        measured_.reserve(1 << 16);
    }

    template <class F>
    void Reference(F&& work) {
        reference_.push_back(Time(work));
    }
    // The first round grows the world's storage; allocations are counted from the second on.
    template <class F>
    void Measured(F&& work) {
        std::size_t allocated = 0;
        // Declared outside the block so that the count closes before push_back, whose own
        // allocation must not be charged to the ECS.
        double time;
        {
            CountAllocations counting(allocated);
            time = Time(work);
        }
        measured_.push_back(time);
        // The size is tested after the push, so it is 1 in the first round and that round's
        // allocations are dropped.
        if (measured_.size() > 1) {
            allocated_ += allocated;
        }
    }

    // Divides round by round and takes the median of the quotients, not the quotient of the
    // medians. Reference times 10, 20, 10 and measured times 11, 22, 30 give 1.1, 1.1 and 3, so
    // 1.1 is reported and one disturbed round does no harm.
    void Report(const std::string& name, double target) {
        std::vector<double> perRound;
        // Pairs only as many rounds as both sides have, so the indexing below stays in range.
        const std::size_t rounds = std::min(reference_.size(), measured_.size());
        perRound.reserve(rounds);
        for (std::size_t i = 0; i < rounds; ++i) {
            perRound.push_back(measured_[i] / reference_[i]);
        }
        const double ratio = Median(perRound);
        const auto per = static_cast<double>(perRound_);
        state_.counters["ecs ns"] = Median(measured_) / per;
        state_.counters["ref ns"] = Median(reference_) / per;
        state_.counters["ratio"] = ratio;
        state_.counters["allocs"] = static_cast<double>(allocated_);  // after the first round
        // The library runs a benchmark more than once to size it: the last run counts.
        const std::string line = name + "/" + std::to_string(state_.range(0));
        auto& ratios = Ratios();
        auto found = std::find_if(ratios.begin(), ratios.end(), [&](const RatioLine& r) { return r.name == line; });
        if (found != ratios.end()) {
            // The target is left as first stored; only the ratio is replaced.
            found->ratio = ratio;
        } else {
            ratios.push_back(RatioLine{line, ratio, target});
        }
    }

private:
    template <class F>
    static double Time(F& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        // Inside the timed span, so that the work's memory writes cannot be moved past the second
        // clock reading.
        benchmark::ClobberMemory();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& state_;
    std::size_t perRound_;
    std::vector<double> reference_;
    std::vector<double> measured_;
    std::size_t allocated_ = 0;
};

// A world and a plain registry holding the same `count` entities with Position, Velocity and
// Mass, the first Batch of them also marked; the world has the filters over one to three of the
// types, and two that watch Extra.
struct Twins {
    // The initializer builds and commits the world before this body runs, so the filter walked
    // below is already filled.
    explicit Twins(std::size_t count) : populated(count) {
        auto& markers = populated.world.GetStash<Tag<0>>();
        std::size_t marked = 0;
        for (Entity entity : *populated.one) {
            // Compares before incrementing, so exactly 1,000 entities are marked and the loop
            // stops on reaching the 1,001st. Marking during the walk does not alter this filter,
            // which looks only at Position.
            if (marked++ == Batch) {
                break;
            }
            markers.Add(entity);
            batch.push_back(entity);
        }
        marker = &populated.world.Filter().With<Tag<0>>().Build();
        // Built for their upkeep alone, so that the world pays for tracking Extra just as it does
        // in the add and remove benchmarks.
        populated.world.Filter().With<Position>().With<Extra>().Build();
        populated.world.Filter().With<Position>().Without<Extra>().Build();
        populated.world.Commit();
        for (std::size_t i = 0; i < count; ++i) {
            const PlainEntity entity = plain.Create();
            plain.positions.Add(entity.index);
            plain.velocities.Add(entity.index);
            plain.masses.Add(entity.index);
            // The registry is new, so its indices run from 0 and the marked ones are 0 to 999,
            // matching the world's batch in number.
            if (i < Batch) {
                plain.markers.Add(entity.index);
                plainBatch.push_back(entity);
            }
        }
    }
    // Owns the world that marker and batch refer to, so it is declared before them and destroyed
    // after them.
    Populated populated;
    Filter* marker;
    std::vector<Entity> batch;
    PlainRegistry plain;
    std::vector<PlainEntity> plainBatch;
};

// A loop writing one component of every entity: an array of the components against a filter.
void BM_WriteLoopVsDense(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Populated populated(count);
    auto& positions = populated.world.GetStash<Position>();
    // A bare array with no entities or lookups, the cheapest form this loop can take.
    std::vector<Position> dense(count);
    populated.one->FirstOrDefault();
    // Both sides call the same lambda, so the ratio compares the ways of reaching the component
    // and not the work done on it.
    auto write = [](Position& position) { position.x += 1.0f; };
    Paired paired(state, count);
    for (auto _ : state) {
        paired.Reference([&] {
            for (Position& position : dense) {
                write(position);
            }
        });
        paired.Measured([&] { populated.one->ForEach(positions, [&](Entity, Position& position) { write(position); }); });
    }
    paired.Report("one-component write loop vs dense loop", 1.1);
}

// Adding a component to every member while looping over a filter, then committing.
void BM_AddDuringLoopVsPlain(benchmark::State& state) {
    Twins twins(static_cast<std::size_t>(state.range(0)));
    auto& world = twins.populated.world;
    auto& extras = world.GetStash<Extra>();
    Paired paired(state, Batch);
    for (auto _ : state) {
        // Walks the markers pool while adding to the extras pool. These are separate arrays, so
        // the list being walked does not change.
        paired.Reference([&] {
            for (const std::uint32_t index : twins.plain.markers.Entities()) {
                twins.plain.extras.Add(index);
            }
        });
        paired.Measured([&] {
            // The filter tests only the tag, so gaining Extra does not change its membership
            // during the walk.
            for (Entity entity : *twins.marker) {
                extras.Add(entity);
            }
            // Timed as part of the ECS side, although the plain registry has no matching step.
            world.Commit();
        });
        // Both sides are restored outside the timers. If Extra were left in place, the next
        // round's adds would find it present and time the early return instead.
        for (const PlainEntity entity : twins.plainBatch) {
            twins.plain.extras.Remove(entity.index);
        }
        for (const Entity entity : twins.batch) {
            extras.Remove(entity);
        }
        world.Commit();
    }
    paired.Report("add during a loop + commit vs plain sparse set", 1.2);
}

// Creating entities with one component (a type filters look at), then committing.
void BM_CreateWithComponentVsPlain(benchmark::State& state) {
    Twins twins(static_cast<std::size_t>(state.range(0)));
    auto& world = twins.populated.world;
    auto& positions = world.GetStash<Position>();
    std::vector<Entity> created(Batch);
    std::vector<PlainEntity> plainCreated(Batch);
    Paired paired(state, Batch);
    for (auto _ : state) {
        // From the second round on, Create takes its indices from the free list filled by the
        // clean-up below.
        paired.Reference([&] {
            for (auto& entity : plainCreated) {
                entity = twins.plain.Create();
                twins.plain.positions.Add(entity.index);
            }
        });
        paired.Measured([&] {
            for (auto& entity : created) {
                entity = world.CreateEntity();
                // Position alone is enough to enter two of the filters, the one over Position and
                // the one that excludes Extra, so the commit has real work to do.
                positions.Add(entity);
            }
            world.Commit();
        });
        // Clean-up runs outside the timers, so visiting all five pools in Destroy does not weigh
        // on the reference.
        for (const PlainEntity entity : plainCreated) {
            twins.plain.Destroy(entity);
        }
        for (const Entity entity : created) {
            world.DisposeEntity(entity);
        }
        world.Commit();
    }
    paired.Report("create with a component + commit vs plain sparse set", 1.2);
}

// Adding a component that filters watch (one requires it, one excludes it), then committing.
void BM_AddWatchedVsPlain(benchmark::State& state) {
    Twins twins(static_cast<std::size_t>(state.range(0)));
    auto& world = twins.populated.world;
    auto& extras = world.GetStash<Extra>();
    Paired paired(state, Batch);
    for (auto _ : state) {
        // Unlike the loop benchmark above, both sides walk a stored list of handles here, so no
        // filter iteration is part of the measured time.
        paired.Reference([&] {
            for (const PlainEntity entity : twins.plainBatch) {
                twins.plain.extras.Add(entity.index);
            }
        });
        paired.Measured([&] {
            for (const Entity entity : twins.batch) {
                extras.Add(entity);
            }
            world.Commit();
        });
        // Takes Extra away again on both sides, untimed, so that each round adds to entities that
        // lack it.
        for (const PlainEntity entity : twins.plainBatch) {
            twins.plain.extras.Remove(entity.index);
        }
        for (const Entity entity : twins.batch) {
            extras.Remove(entity);
        }
        world.Commit();
    }
    paired.Report("add a watched component + commit vs plain sparse set", 1.2);
}

// Needs at least one value, since the result of min_element is dereferenced.
double Minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

// Run with --benchmark_repetitions=N to get the minimum over N runs (the machine is shared).
BENCHMARK(BM_RangeFor<1>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_RangeFor<2>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_RangeFor<3>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ForEach<1>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ForEach<2>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ForEach<3>)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_CreateWithTwoComponents)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_Dispose)->Arg(10'000)->Arg(1'000'000)->ComputeStatistics("min", Minimum);
// The name replaces the template spelling in the output and is also what a benchmark filter has to
// match.
BENCHMARK(BM_AddOrRemoveComponent<false>)
    ->Name("BM_AddComponent")
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_AddOrRemoveComponent<true>)
    ->Name("BM_RemoveComponent")
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(BM_IdleSystemsFrame)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->ComputeStatistics("min", Minimum)
    ->Unit(benchmark::kMicrosecond);

// These comparisons carry no minimum statistic: they report medians through Paired, and their
// ratios are printed again by main.
BENCHMARK(BM_WriteLoopVsDense)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_AddDuringLoopVsPlain)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_CreateWithComponentVsPlain)->Arg(10'000)->Arg(1'000'000);
BENCHMARK(BM_AddWatchedVsPlain)->Arg(10'000)->Arg(1'000'000);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program with status 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Empty when the chosen filter ran none of the comparisons, in which case no heading is
    // printed.
    if (!Ratios().empty()) {
        std::printf("\nMedian ratios to the reference loops (ECS time / reference time):\n");
        for (const auto& line : Ratios()) {
            // A ratio equal to its target still passes. The OVER mark is informative only, as the
            // exit status stays 0.
            std::printf("  %-62s %5.2f  (target <= %.2f)%s\n", line.name.c_str(), line.ratio, line.target,
                        line.ratio <= line.target ? "" : "  OVER");
        }
    }
    return 0;
}
