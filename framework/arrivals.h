#pragma once
#include <string>

// Content that is still on its way. The browser build starts with only what the title needs
// and fetches the other files while the game runs; such a file is not missing, so the caches
// must neither report it nor remember it as failed. Elsewhere nothing is ever expected.
namespace Util {

// `path` (Util::content_path(name)) will arrive later.
void expect_arrival(const std::string& path);
// `path` has arrived (or will not come after all: a load then says what is wrong).
void mark_arrived(const std::string& path);
bool arriving(const std::string& path);

}  // namespace Util
