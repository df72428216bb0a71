/*
 * Builds the three account answers as JSON text, together and from a single clock reading, on the
 * first request for any of them. The accessors return references into that shared set, so they
 * stay valid only until Reset drops it. The expiry members are absolute instants, not durations.
 */
#include "app/backend/OfflineResponses.h"

#include <chrono>
#include <memory>

#include "platform/engine/FrameLoop.h"

namespace Cobbleton::Backend {
namespace {

struct Texts {
    std::string registration;
    std::string authorization;
    std::string refreshToken;
};

// Returns the pointer itself by reference, so that Get can fill it and Reset can clear it.
std::unique_ptr<Texts>& Built() {
    static std::unique_ptr<Texts> texts;
    return texts;
}

std::chrono::system_clock::time_point UtcNow() {
    const Kestrel::Engine::FrameLoop* loop = Kestrel::Engine::FrameLoop::TryCurrent();
    return loop != nullptr ? loop->Time().UtcNow() : std::chrono::system_clock::now();
}

// Floor rounds down on both sides of 1970: half a second before it gives -1, where a plain cast
// would give 0.
std::int64_t UnixSeconds(std::chrono::system_clock::time_point instant) {
    return std::chrono::floor<std::chrono::seconds>(instant.time_since_epoch()).count();
}

// Calendar years: 29 February falls back to 28 February in a year that has none.
std::chrono::system_clock::time_point AddYears(std::chrono::system_clock::time_point instant, int years) {
    using namespace std::chrono;
    // The time of day is set aside here and added back at the end, since the calendar type holds
    // whole days only.
    const auto day = floor<days>(instant);
    year_month_day date{day};
    date += std::chrono::years{years};
    // Adding years keeps month and day, so 2024-02-29 plus 10 gives the invalid 2034-02-29, and
    // the month's last day makes it 2034-02-28.
    if (!date.ok()) {
        date = date.year() / date.month() / last;
    }
    return sys_days{date} + (instant - day);
}

// One member per line, no spaces, no indentation, no line feed at the end.
std::string OneMemberPerLine(std::initializer_list<std::pair<const char*, std::string>> members) {
    std::string text = "{\n";
    bool first = true;
    for (const auto& [name, value] : members) {
        if (!first) {
            text += ",\n";
        }
        first = false;
        text += '"';
        text += name;
        text += "\":";
        text += value;
    }
    text += "\n}";
    return text;
}

// Nothing is escaped: the text must hold no quotes, backslashes or control characters.
std::string Quoted(const char* text) {
    return std::string("\"") + text + "\"";
}

const Texts& Get() {
    auto& texts = Built();
    if (!texts) {
        // One reading serves both expiries, so they lie exactly ten calendar years and ten hours
        // after the same instant.
        const auto now = UtcNow();
        texts = std::make_unique<Texts>();
        texts->registration =
            OneMemberPerLine({{"user", Quoted("stubPlayerZ")}, {"auth", Quoted("standbyGrantCode")}});
        texts->authorization =
            OneMemberPerLine({{"expires_in", std::to_string(UnixSeconds(AddYears(now, 10)))},
                              {"token_type", Quoted("bearer")},
                              {"access_token", Quoted("standbyPermitValue")},
                              {"refresh_token", Quoted("standbyRenewalValue")}});
        texts->refreshToken =
            OneMemberPerLine({{"exist_permanent_profile", "true"},
                              {"expires_in", std::to_string(UnixSeconds(now + std::chrono::hours(10)))},
                              {"token_type", Quoted("bearer")},
                              {"access_token", Quoted("standbyPermitValue")},
                              {"refresh_token", Quoted("standbyRenewalValue")}});
    }
    return *texts;
}

}  // namespace

const std::string& OfflineResponses::RegistrationJson() {
    return Get().registration;
}

const std::string& OfflineResponses::AuthorizationJson() {
    return Get().authorization;
}

const std::string& OfflineResponses::RefreshTokenJson() {
    return Get().refreshToken;
}

// References handed out earlier dangle after this; fetch them again. The next use takes a new
// clock reading.
void OfflineResponses::Reset() {
    Built().reset();
}

}  // namespace Cobbleton::Backend
