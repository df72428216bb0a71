#pragma once

#include <string>

namespace Cobbleton::App {

// Comics moments written to the gameplay event log.
class IComicsLogger {
public:
    virtual ~IComicsLogger() = default;
    virtual void LogStartComics(const std::string& comicsId) = 0;
    virtual void LogFinishComics(const std::string& comicsId, bool isSkipped) = 0;
    virtual void LogStepCompleteComics(const std::string& comicsId, int step) = 0;
};

}  // namespace Cobbleton::App
