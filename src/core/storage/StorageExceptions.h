#pragma once

#include "platform/base/Exceptions.h"

namespace Kestrel {

// A file that should be there is not.
class FileNotFoundException : public IOException {
public:
    using IOException::IOException;
};

}  // namespace Kestrel
