#pragma once
// Failures of the toolkit layer, and the boundary where a failed event handler
// ends: the failure is written to stderr and the program keeps running.
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

// A nil object was used (a picture or sound that could not be opened, a
// missing stream object).
struct NilObjectException : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A row, cell or array index outside its bounds.
struct OutOfBoundsException : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A file could not be located, opened, read or written.
struct IOException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs one event handler. A failure that escapes it is reported on stderr
// with `where`, and the handler counts as ended; nothing propagates further.
// Returns true when the handler ran to its end.
bool runHandler(const char* where, const std::function<void()>& handler);

// Where unhandled failures are reported (stderr by default); tests replace it.
using FailureReporter = std::function<void(const std::string& where, const std::string& what)>;
void setFailureReporter(FailureReporter reporter);

template <class T>
T& deref(T* p, const char* what) {
    if (!p) throw NilObjectException(what);
    return *p;
}

}  // namespace platform
