#pragma once
#include <string>
#include <string_view>

#include "framework/settings.h"

// What `grotmere --help` and `grotmere --version` print.
namespace Usage {

// The switches, where the player's settings are kept (`settings_file`, empty when the system
// has no per-user folder) and the controls as `settings` bind them; `own` says whether those
// are the player's own (read from the file) or the defaults.
std::string help(const Settings& settings, bool own, std::string_view settings_file);
// "Grotmere " and the version the build was made as.
std::string version();

}  // namespace Usage
