/*
 * Turns C++ run-time type information into readable names: both overloads pass the compiler's
 * mangled name to one helper.
 */
#include "platform/base/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Kestrel {

namespace {

std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                     std::free);
    // A failed demangling falls back to the raw name.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

}  // namespace

std::string TypeName(const std::type_info& type) {
    return Demangle(type.name());
}

std::string TypeName(std::type_index type) {
    return Demangle(type.name());
}

}  // namespace Kestrel
