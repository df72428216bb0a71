/*
 * Holds the type-independent part of a stash: binding it to its world's shared tables, stripping
 * the component from all holders, reporting the first change to the world, and building error
 * texts. RemoveAll goes through the virtual RemoveIndex, so the typed stash destroys or disposes
 * each value.
 */
#include "platform/ecs/Stash.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Ecs {

StashBase::StashBase(World& world, std::uint32_t typeId, std::string typeName)
    : worldId_(world.Id()),
      world_(&world),
      generations_(&world.generations_),
      typeMasks_(&world.typeMasks_),
      removals_(&world.removals_),
      typeId_(typeId),
      typeName_(std::move(typeName)) {}

void StashBase::RemoveAll() {
    if (present_.Empty()) {
        return;
    }
    // Walk word by word, re-reading the set: a disposing component may add or remove others.
    for (std::size_t word = present_.NextWord(0); word < present_.WordCount();
         word = present_.NextWord(word + 1)) {
        // This copy fixes which indices of the word are visited: one added to the word during the
        // walk is kept, while one added to a later word is still removed.
        std::uint64_t bits = present_.Word(word);
        while (bits != 0) {
            const auto index =
                static_cast<std::uint32_t>((word << 6) + static_cast<std::size_t>(std::countr_zero(bits)));
            bits &= bits - 1;
            // An earlier Dispose may have emptied this slot already, and RemoveIndex expects a
            // value there.
            if (present_.Contains(index)) {
                RemoveIndex(index);
            }
        }
    }
}

void StashBase::MarkDirty() {
    // While this is set, NoteChanged skips the call, so the world is not told again for each
    // change.
    dirty_ = true;
    world_->MarkDirty(this);
}

void StashBase::ThrowMissing(Entity entity) const {
    throw InvalidOperationException(
        fmt::format("[ECS] Entity {}:{} has no component {}", entity.index, entity.generation, typeName_));
}

void StashBase::ThrowNotAlive(Entity entity, const char* operation) const {
    throw InvalidOperationException(
        fmt::format("[ECS] {} of component {} on entity {}:{} that is not alive in world {}", operation,
                    typeName_, entity.index, entity.generation, worldId_));
}

void StashBase::LogAlreadyPresent(Entity entity) const {
    Engine::Debug::LogError(fmt::format("[ECS] Entity {}:{} already has component {}", entity.index,
                                        entity.generation, typeName_));
}

}  // namespace Kestrel::Ecs
