#pragma once

#include "platform/base/Exceptions.h"

namespace Cobbleton::App {

// Written to the log when gameplay stops for a lost connection; never thrown.
class InternetUnreachableException : public Kestrel::Exception {
public:
    InternetUnreachableException() : Kestrel::Exception("Ошибка соединения с интернетом") {}
};

}  // namespace Cobbleton::App
