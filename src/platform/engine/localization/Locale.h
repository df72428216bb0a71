#pragma once

#include <string>
#include <string_view>

namespace Kestrel::Engine {

// A language the game is translated into: its code ("en", "ru", "pt-BR") and display name.
struct Locale {
    std::string code;
    std::string name;

    // "ru-RU" gives "ru".
    std::string_view Language() const { return std::string_view(code).substr(0, code.find('-')); }
    friend bool operator==(const Locale& a, const Locale& b) { return a.code == b.code; }
};

}  // namespace Kestrel::Engine
