#pragma once
#include <optional>
#include <string>

// Sets or removes one environment variable for the object's lifetime, then puts back what was
// there: for tests of what the game does when a player's machine lacks the dummy drivers.
class ScopedEnv {
public:
    // value null: the variable is removed.
    ScopedEnv(std::string name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};
