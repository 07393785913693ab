#pragma once
// The rule every content cache keeps: a path is loaded at most once. What a load gives is kept,
// an empty handle included, so a failure is neither retried nor reported again.
#include <string>

// The handle `cache` holds for `path`, or `load(path)`'s, kept under `path` first. `load`
// reports its own failure, once, since it runs once.
template <class Cache, class Load>
typename Cache::mapped_type::pointer load_once(Cache& cache, const std::string& path, Load load) {
    if (const auto found = cache.find(path); found != cache.end()) return found->second.get();
    return cache.emplace(path, load(path)).first->second.get();
}
