#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Runs a loader on hostile input: the failures it promises (the project's exceptions) are fine;
// anything else (a standard exception, a crash, a sanitizer report) is a finding.
template <class F>
void Refusable(F&& load) {
    try {
        load();
    } catch (const Kestrel::Exception&) {
    }
}

// A property a successful load must have.
inline void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// Logs would drown the fuzzer's own output.
struct QuietLog final : Engine::ILogHandler {
    void LogFormat(Engine::LogType, std::string_view) override {}
    void LogException(std::exception_ptr) override {}
    static void Install() {
        static const auto handler = std::make_shared<QuietLog>();
        Engine::Debug::SetHandler(handler);
    }
};

}  // namespace Kestrel::Fuzz
