/*
 * Gives each kind of error its own type over one common base, so callers choose by catch clause
 * how widely to catch; the types add nothing to the message they carry.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace Kestrel {

// The small hierarchy for programming errors and missing configuration. Expected failures
// are results (bool, optional, response codes), never exceptions.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class ArgumentException : public Exception {
public:
    using Exception::Exception;
};

// A catch of ArgumentException takes this too, so a handler for this type must come first. In
// WhenAny, that one clause covers both an empty list and an empty task.
class ArgumentNullException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class NotImplementedException : public Exception {
public:
    using Exception::Exception;
};

class KeyNotFoundException : public Exception {
public:
    using Exception::Exception;
};

class InvalidCastException : public Exception {
public:
    using Exception::Exception;
};

class NullReferenceException : public Exception {
public:
    using Exception::Exception;
};

class FormatException : public Exception {
public:
    using Exception::Exception;
};

class IOException : public Exception {
public:
    using Exception::Exception;
};

}  // namespace Kestrel
