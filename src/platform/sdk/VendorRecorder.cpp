#include "platform/sdk/VendorRecorder.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"

namespace Kestrel::Sdk {

namespace {

// Well-formed UTF-8 as the JSON writer accepts it (no overlongs, surrogates or code points past
// U+10FFFF).
bool IsValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// A JSON string as the JSON writer prints it without ASCII escaping.
void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                const auto byte = static_cast<unsigned char>(c);
                if (byte < 0x20) {
                    out += "\\u00";
                    out += Hex[byte >> 4];
                    out += Hex[byte & 0x0F];
                } else {
                    out += c;
                }
            }
        }
    }
    out += '"';
}

constexpr std::string_view OperationKey = "operation";
constexpr std::size_t SlotText = 256;

}  // namespace

std::string VendorCall::Field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

VendorRecorder::VendorRecorder(std::string vendor, const std::filesystem::path& dataFolder)
    : vendor_(std::move(vendor)) {
    if (!dataFolder.empty()) {
        file_ = dataFolder / "vendors" / (vendor_ + ".jsonl");
    }
}

void VendorRecorder::Record(std::string_view operation, std::initializer_list<FieldView> fields) {
    RecordAll(operation, fields);
}

void VendorRecorder::Record(std::string_view operation, const Fields& fields) {
    RecordAll(operation, fields);
}

template <typename Range>
void VendorRecorder::RecordAll(std::string_view operation, const Range& fields) {
    console_.clear();
    console_.append("[").append(vendor_).append("] ").append(operation);
    for (const auto& [key, value] : fields) {
        console_.append(" ").append(key).append("=").append(value);
    }
    // Straight to the console: a vendor's own log must not go back through the game's log chain,
    // which forwards to the vendor.
    Engine::Debug::DefaultHandler()->LogFormat(Engine::LogType::Log, console_);

    if (!file_.empty() && !fileFailed_) {
        WriteLine(operation, fields);
    }
    Keep(operation, fields);
    ++callCount_;
}

template <typename Range>
void VendorRecorder::WriteLine(std::string_view operation, const Range& fields) {
    bool valid = IsValidUtf8(operation);
    for (const auto& [key, value] : fields) {
        valid = valid && IsValidUtf8(key) && IsValidUtf8(value);
    }
    if (valid) {
        // One object: a key met again keeps its first place and takes its last value, and a field
        // named "operation" overrides the operation, as an ordered JSON object assigned in turn.
        const auto lastValue = [&fields](std::string_view key, std::string_view fallback) {
            std::string_view found = fallback;
            for (const auto& [other, value] : fields) {
                if (std::string_view(other) == key) {
                    found = value;
                }
            }
            return found;
        };
        json_.clear();
        json_ += '{';
        AppendJsonString(json_, OperationKey);
        json_ += ':';
        AppendJsonString(json_, lastValue(OperationKey, operation));
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string_view key = it->first;
            bool seen = key == OperationKey;
            for (auto earlier = fields.begin(); !seen && earlier != it; ++earlier) {
                seen = std::string_view(earlier->first) == key;
            }
            if (seen) {
                continue;
            }
            json_ += ',';
            AppendJsonString(json_, key);
            json_ += ':';
            AppendJsonString(json_, lastValue(key, {}));
        }
        json_ += '}';
    } else {
        // Rare: the JSON writer replaces the broken sequences.
        nlohmann::ordered_json record;
        record[std::string(OperationKey)] = operation;
        for (const auto& [key, value] : fields) {
            record[std::string(key)] = value;
        }
        json_ = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    if (!fileOpened_) {
        fileOpened_ = true;
        std::error_code error;
        std::filesystem::create_directories(file_.parent_path(), error);
        out_.open(file_, std::ios::app | std::ios::binary);
        if (error || !out_) {
            FailFile();
            return;
        }
    }
    json_ += '\n';
    out_.write(json_.data(), static_cast<std::streamsize>(json_.size()));
    out_.flush();
    if (!out_) {
        FailFile();
    }
}

void VendorRecorder::FailFile() {
    fileFailed_ = true;
    out_.close();
    Engine::Debug::DefaultHandler()->LogFormat(Engine::LogType::Warning,
                                               "[" + vendor_ + "] cannot write " + file_.string());
}

template <typename Range>
void VendorRecorder::Keep(std::string_view operation, const Range& fields) {
    if (calls_.size() < KeptCalls) {
        calls_.reserve(KeptCalls);
        VendorCall& call = calls_.emplace_back();
        call.operation = operation;
        for (const auto& [key, value] : fields) {
            auto& field = call.fields.emplace_back(std::string(key), std::string());
            // Room for a usual log line, so that the slot takes the next ones as they come.
            field.second.reserve(std::max(value.size(), SlotText));
            field.second.assign(value);
        }
        return;
    }
    // Overwrite the oldest in place, so its strings' buffers serve again.
    VendorCall& call = calls_[next_];
    next_ = (next_ + 1) % KeptCalls;
    call.operation.assign(operation);
    call.fields.resize(fields.size());
    std::size_t i = 0;
    for (const auto& [key, value] : fields) {
        call.fields[i].first.assign(key);
        call.fields[i].second.assign(value);
        ++i;
    }
}

std::vector<VendorCall> VendorRecorder::Calls() const {
    std::vector<VendorCall> result;
    result.reserve(calls_.size());
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        result.push_back(calls_[(next_ + i) % calls_.size()]);
    }
    return result;
}

std::vector<VendorCall> VendorRecorder::CallsOf(std::string_view operation) const {
    std::vector<VendorCall> result;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const VendorCall& call = calls_[(next_ + i) % calls_.size()];
        if (call.operation == operation) {
            result.push_back(call);
        }
    }
    return result;
}

}  // namespace Kestrel::Sdk
