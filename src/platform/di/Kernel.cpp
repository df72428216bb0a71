/*
 * The constructor gathers one container's lifecycle services into four lists, and the other
 * methods only walk those lists. Initialize passes a service's exception on to its caller, while
 * the ticks and Dispose log it and go on. Dispose empties the tick lists, so later ticks do
 * nothing.
 */
#include "platform/di/Kernel.h"

#include <exception>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Di {

namespace {

template <class T>
std::vector<std::shared_ptr<T>> ResolveLocal(Container& container) {
    std::vector<std::shared_ptr<void>> values;
    container.ResolveAllErased(TypeOf<T>(), Detail::NoId(), nullptr, true, values);
    std::vector<std::shared_ptr<T>> result;
    result.reserve(values.size());
    for (auto& value : values) {
        // A cast from void adjusts no addresses, so each erased pointer must have been made from a
        // T pointer, not from one to the concrete class.
        result.push_back(std::static_pointer_cast<T>(std::move(value)));
    }
    return result;
}

}  // namespace

Kernel::Kernel(std::shared_ptr<Instantiator> container) : container_(std::move(container)) {
    // Built with the kernel, so that every lifecycle service of a container tree exists (in
    // binding order, a sub-container's where its kernel is bound) before the first Initialize.
    Container& owner = container_->Container();
    initializables_ = ResolveLocal<IInitializable>(owner);
    tickables_ = ResolveLocal<ITickable>(owner);
    lateTickables_ = ResolveLocal<ILateTickable>(owner);
    disposables_ = ResolveLocal<IDisposable>(owner);
}

void Kernel::Initialize() {
    if (initialized_) {
        throw InvalidOperationException(
            "Di: a kernel is initialized twice (a sub-container's kernel taken in by its "
            "parent must not be started on its own)");
    }
    // Set before the loop, so a start that fails halfway cannot be retried: the next call throws.
    initialized_ = true;
    for (const auto& initializable : initializables_) {
        initializable->Initialize();
    }
    initializables_.clear();
}

void Kernel::Tick() {
    // The size is read again on each pass, so a Tick that calls Dispose ends the loop: cleared at
    // index 0, the next test is 1 < 0.
    for (std::size_t i = 0; i < tickables_.size(); ++i) {
        try {
            tickables_[i]->Tick();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
}

void Kernel::LateTick() {
    for (std::size_t i = 0; i < lateTickables_.size(); ++i) {
        try {
            lateTickables_[i]->LateTick();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
}

void Kernel::Dispose() {
    if (disposed_) {
        return;
    }
    // Set first, so a service that disposes this kernel again from its own Dispose returns at
    // once.
    disposed_ = true;
    tickables_.clear();
    lateTickables_.clear();
    auto disposables = std::move(disposables_);
    for (auto it = disposables.rbegin(); it != disposables.rend(); ++it) {
        try {
            (*it)->Dispose();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    }
}

}  // namespace Kestrel::Di
