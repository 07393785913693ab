#pragma once
#include <string>
#include <string_view>

#include "framework/input.h"

// What `grotmere --help` and `grotmere --version` print: the switches, where the player's
// settings are kept, and the controls as `input` has them bound.
namespace Usage {

std::string help(const Input& input, std::string_view settings_file);
// "Grotmere " and the version the build was made as.
std::string version();

}  // namespace Usage
