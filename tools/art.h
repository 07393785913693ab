#pragma once
#include <string>

// Every picture of the game, written as PNG files into a folder.
namespace art {

bool write_all(const std::string& folder);

}  // namespace art
