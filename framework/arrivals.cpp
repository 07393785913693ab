#include "framework/arrivals.h"

#include <set>

#include "framework/util.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// A function's own static: the page marks files before any other constructor could be relied on.
std::set<std::string, std::less<>>& expected() {
    static std::set<std::string, std::less<>> paths;
    return paths;
}

}  // namespace

namespace Util {

void expect_arrival(const std::string& path) { expected().insert(path); }

void mark_arrived(const std::string& path) { expected().erase(path); }

bool arriving(const std::string& path) { return !expected().empty() && expected().contains(path); }

}  // namespace Util

#ifdef __EMSCRIPTEN__
// Called by the page (web/boot.js) with a content file's name: before main for every file it
// will fetch, and once the file is written into the file system or its fetch has failed.
extern "C" {
EMSCRIPTEN_KEEPALIVE void content_expected(const char* name) { Util::expect_arrival(Util::content_path(name)); }
EMSCRIPTEN_KEEPALIVE void content_arrived(const char* name) { Util::mark_arrived(Util::content_path(name)); }
}
#endif
