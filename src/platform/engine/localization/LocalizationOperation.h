#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Kestrel::Engine {

class StringTable;

// Work of the localization system that may finish later (a table read through the content system):
// done once it succeeded or failed. Handlers given to OnCompleted run when it is done, at once when it
// already is, each once, in the order given.
class LocalizationOperation {
public:
    enum class Status { None, Succeeded, Failed };

    virtual ~LocalizationOperation() = default;

    bool IsDone() const { return status_ != Status::None; }
    Status GetStatus() const { return status_; }
    bool Failed() const { return status_ == Status::Failed; }
    const std::exception_ptr& Error() const { return error_; }
    void OnCompleted(std::function<void(LocalizationOperation&)> handler);

    // Producer side; a second completion is ignored.
    void Succeed();
    void Fail(std::exception_ptr error);

private:
    void Finish();

    Status status_ = Status::None;
    std::exception_ptr error_;
    std::vector<std::function<void(LocalizationOperation&)>> handlers_;
};

// Loads one string table; its result is the table once it succeeded.
class TableOperation final : public LocalizationOperation {
public:
    const std::shared_ptr<StringTable>& Result() const { return table_; }
    void Succeed(std::shared_ptr<StringTable> table) {
        table_ = std::move(table);
        LocalizationOperation::Succeed();
    }

private:
    std::shared_ptr<StringTable> table_;
};

}  // namespace Kestrel::Engine
