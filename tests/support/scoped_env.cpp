/*
 * Saves the variable's earlier value, if any, then sets or removes it; the destructor restores
 * that value or removes the variable.
 */
#include "tests/support/scoped_env.h"

#include <cstdlib>

ScopedEnv::ScopedEnv(std::string name_, const char* value) : name(std::move(name_)) {
    if (const char* old = std::getenv(name.c_str())) previous = old;
    if (value) {
        setenv(name.c_str(), value, 1);
    } else {
        unsetenv(name.c_str());
    }
}

ScopedEnv::~ScopedEnv() {
    if (previous) {
        setenv(name.c_str(), previous->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}
