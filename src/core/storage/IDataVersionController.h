#pragma once

namespace Kestrel {

class IDataVersionController {
public:
    virtual ~IDataVersionController() = default;
    // Whether the stored "data-version" differs in any way from the build's; false without one.
    virtual bool HasVersionUpdate() = 0;
    // Caches a "data-version" chunk with the build's version; it is written by the next save.
    virtual void CommitDataVersion() = 0;
};

}  // namespace Kestrel
