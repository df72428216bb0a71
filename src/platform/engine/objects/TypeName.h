#pragma once

#include "platform/base/TypeName.h"

namespace Kestrel::Engine {

using Kestrel::TypeName;

}  // namespace Kestrel::Engine
