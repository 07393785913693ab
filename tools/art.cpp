#include "tools/art.h"

namespace art {

bool write_all(const std::string&) { return true; }

}  // namespace art
