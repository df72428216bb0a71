/*
 * Joins reason and path into the message at construction, while keeping both apart for callers
 * that rebuild or re-report an error.
 */
#include "platform/json/JsonException.h"

#include <utility>

namespace Kestrel::Json {

namespace {
std::string Describe(const std::string& reason, const std::string& path) {
    return path.empty() ? reason : reason + " (at " + path + ")";
}
}  // namespace

// The base is initialised first, so Describe reads both strings before they are moved into the
// fields.
JsonException::JsonException(std::string reason, std::string path)
    : Exception(Describe(reason, path)), reason_(std::move(reason)), path_(std::move(path)) {}

}  // namespace Kestrel::Json
