/*
 * Runs event handlers behind a catch-all and passes what escapes to one replaceable reporter that
 * they all share.
 */
#include "platform/Failure.h"

#include <cstdio>

namespace platform {
namespace {
FailureReporter& reporter() {
    static FailureReporter r = [](const std::string& where, const std::string& what) {
        std::fprintf(stderr, "beatlark: unhandled failure in %s: %s\n", where.c_str(), what.c_str());
    };
    return r;
}
}  // namespace

void setFailureReporter(FailureReporter r) {
    // An empty function brings back the stderr reporter, so a failure never calls an empty one.
    if (!r) r = [](const std::string& where, const std::string& what) {
        std::fprintf(stderr, "beatlark: unhandled failure in %s: %s\n", where.c_str(), what.c_str());
    };
    reporter() = std::move(r);
}

bool runHandler(const char* where, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        reporter()(where, e.what());
    } catch (...) {
        // A thrown object that is not a std::exception has no what() to show.
        reporter()(where, "unknown failure");
    }
    return false;
}

}  // namespace platform
