#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Cobbleton::Units {

// The name of a stat modifier, held inline. Modifier requests are made every frame (a slow on each
// strike, its removal when it ends), and a name held in a std::string past its small buffer
// ("ActionSlowEffect" is one character over) would cost a heap block each time. Names are the
// code's own constants; one longer than Capacity is refused where it is written.
class StatModifierId {
public:
    static constexpr std::size_t Capacity = 47;

    StatModifierId() = default;
    // Implicit: requests are written with the name's text.
    StatModifierId(std::string_view text) { Assign(text); }
    StatModifierId(const char* text) : StatModifierId(std::string_view(text)) {}
    StatModifierId(const std::string& text) : StatModifierId(std::string_view(text)) {}

    std::string_view View() const { return {text_, size_}; }
    operator std::string_view() const { return View(); }
    bool Empty() const { return size_ == 0; }

    friend bool operator==(const StatModifierId& id, std::string_view text) { return id.View() == text; }

private:
    void Assign(std::string_view text) {
        if (text.size() > Capacity) {
            throw std::length_error("The stat modifier name \"" + std::string(text) + "\" is longer than " +
                                    std::to_string(Capacity) + " characters");
        }
        text.copy(text_, text.size());
        size_ = static_cast<std::uint8_t>(text.size());
    }

    char text_[Capacity] = {};
    std::uint8_t size_ = 0;
};

}  // namespace Cobbleton::Units
