#include "platform/sdk/VendorRecorder.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"

namespace Kestrel::Sdk {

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

void VendorRecorder::Record(std::string operation, Fields fields) {
    std::string line = "[" + vendor_ + "] " + operation;
    for (const auto& [key, value] : fields) {
        line += " " + key + "=" + value;
    }
    // Straight to the console: a vendor's own log must not go back through the game's log chain,
    // which forwards to the vendor.
    Engine::Debug::DefaultHandler()->LogFormat(Engine::LogType::Log, line);

    if (!file_.empty() && !fileFailed_) {
        nlohmann::ordered_json record;
        record["operation"] = operation;
        for (const auto& [key, value] : fields) {
            record[key] = value;
        }
        std::error_code error;
        std::filesystem::create_directories(file_.parent_path(), error);
        std::ofstream out(file_, std::ios::app | std::ios::binary);
        out << record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        if (error || !out) {
            fileFailed_ = true;
            Engine::Debug::DefaultHandler()->LogFormat(Engine::LogType::Warning,
                                                       "[" + vendor_ + "] cannot write " + file_.string());
        }
    }
    calls_.push_back(VendorCall{std::move(operation), std::move(fields)});
}

std::vector<VendorCall> VendorRecorder::CallsOf(std::string_view operation) const {
    std::vector<VendorCall> result;
    for (const auto& call : calls_) {
        if (call.operation == operation) {
            result.push_back(call);
        }
    }
    return result;
}

}  // namespace Kestrel::Sdk
