#pragma once

#include <any>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/network/IJsonConverter.h"

namespace Kestrel::NetworkClient {

// The type a caller asks the handler chain to produce, erased: whether it is text, and how the
// JSON handler converts an answer's text into it.
struct ResultType {
    bool isText = false;
    std::any (*convert)(IJsonConverter& converter, std::string_view text) = nullptr;

    template <class T>
    static ResultType Of() {
        static_assert(std::is_copy_constructible_v<T>, "network results are copyable values");
        return {std::is_same_v<T, std::string>, [](IJsonConverter& converter, std::string_view text) {
                    return std::any(converter.Deserialize<T>(text));
                }};
    }
    static ResultType Text() { return Of<std::string>(); }
};

}  // namespace Kestrel::NetworkClient
