/*
 * Two command interfaces: a plain call, and one that takes a cancellation token and returns a
 * task.
 */
#pragma once

#include "platform/async/Task.h"

namespace Cobbleton::App {

class ICommand {
public:
    // Virtual, so that a command can be destroyed through this interface.
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
};

class ICommandAsync {
public:
    virtual ~ICommandAsync() = default;
    virtual Kestrel::Task<> ExecuteAsync(Kestrel::CancellationToken token) = 0;
};

}  // namespace Cobbleton::App
