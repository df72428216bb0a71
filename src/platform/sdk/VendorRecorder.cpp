/*
 * Fans each recorded call out to three places in turn: the console, a JSON-lines file and a ring
 * of recent calls in memory. Both Record overloads meet in RecordAll, a template that takes views
 * or strings alike. The file is opened by the first write, and one failure switches it off while
 * the console and memory go on. The text buffers are members reused from call to call, so calls
 * must not overlap.
 */
#include "platform/sdk/VendorRecorder.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/Debug.h"
#include "platform/json/Writer.h"

namespace Kestrel::Sdk {

namespace {

constexpr std::string_view OperationKey = "operation";
constexpr std::size_t SlotText = 256;

}  // namespace

std::string VendorCall::Field(std::string_view name) const {
    // The first match wins, and an absent name gives the same empty string as an empty value.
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
        // Only the path is built here: "telemetry" gives vendors/telemetry.jsonl below the data
        // folder. RecordAll takes an empty file_ to mean no disk output.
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
    // One object: a key met again keeps its first place and takes its last value, and a field named
    // "operation" overrides the operation, as an ordered JSON object assigned in turn would.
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
    Json::Writer::AppendQuoted(json_, OperationKey);
    json_ += ':';
    Json::Writer::AppendQuoted(json_, lastValue(OperationKey, operation));
    // Fields a=1, b=2, a=3 are written as a=3, b=2: the first a takes the last value, and the
    // second a is skipped as seen. For "operation", seen starts true because that key is already
    // written above.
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
        Json::Writer::AppendQuoted(json_, key);
        json_ += ':';
        Json::Writer::AppendQuoted(json_, lastValue(key, {}));
    }
    json_ += '}';

    if (!fileOpened_) {
        fileOpened_ = true;
        std::error_code error;
        std::filesystem::create_directories(file_.parent_path(), error);
        // Append mode keeps the lines of earlier runs, and binary mode keeps the line end a single
        // byte on Windows.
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
    // RecordAll tests this flag, so the warning appears once and the path is not tried again.
    fileFailed_ = true;
    out_.close();
    Engine::Debug::DefaultHandler()->LogFormat(Engine::LogType::Warning,
                                               "[" + vendor_ + "] cannot write " + file_.string());
}

template <typename Range>
void VendorRecorder::Keep(std::string_view operation, const Range& fields) {
    if (calls_.size() < KeptCalls) {
        // Takes room for the whole ring at the first call, so the slots never move as it fills.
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
    // The 65th call goes to slot 0 and next_ becomes 1, now the oldest; after slot 63 it wraps to
    // 0.
    next_ = (next_ + 1) % KeptCalls;
    call.operation.assign(operation);
    // Keeps the strings both calls have places for and drops or adds only the rest, so no field of
    // the old call survives.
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
        // next_ stays 0 until the ring is full, so three calls are read as 0, 1, 2; with a full
        // ring and next_ at 1 the order is 1 to 63, then 0. An empty ring skips the loop and so
        // never reaches a modulo by zero.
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
