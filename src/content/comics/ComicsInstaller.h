#pragma once

#include "platform/di/Container.h"

namespace Cobbleton::Content {

// The comics of the whole application (installed by the main installer): the scene controller,
// and the awaiter factory with its own actions factory in a private sub-container.
class ComicsInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& c) override;
};

}  // namespace Cobbleton::Content
