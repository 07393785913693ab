// Writes every picture and music track the game reads into one folder:
//   make_content <content folder> [<icon folder>]
// The output depends only on this program, so the build runs it again only when it changes.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tools/art.h"
#include "tools/music.h"
#include "tools/ogg_writer.h"

namespace {

constexpr float kVorbisQuality = 0.4f;

bool write_track(const std::string& path, const music::Track& track) {
    return write_ogg(path, track.audio, track.loop, kVorbisQuality);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <content folder> [<icon folder>]\n", argc > 0 ? argv[0] : "make_content");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "Unable to make %s: %s\n", out.string().c_str(), error.message().c_str());
        return 1;
    }
    auto path = [&](const char* name) { return (out / name).string(); };

    // The tracks are independent: share them between two workers (the build machine has two
    // cores). Each writes its own files, so the output does not depend on the schedule.
    std::vector<std::function<bool()>> jobs;
    jobs.emplace_back([&] { return write_track(path(Content::kTitleMusic), music::title_track()); });
    for (int depth = 0; depth <= Content::kDeepestFloor; ++depth) {
        jobs.emplace_back([&, depth] {
            return write_track(path(Content::cave_music(depth).c_str()), music::cave_track(depth));
        });
    }
    std::vector<char> results(jobs.size(), 0);
    auto worker = [&](std::size_t first) {
        for (std::size_t i = first; i < jobs.size(); i += 2) results[i] = jobs[i]() ? 1 : 0;
    };
    std::thread second(worker, 1);
    worker(0);
    second.join();

    bool ok = true;
    for (char r : results) ok = ok && r != 0;
    ok = art::write_all(out.string()) && ok;
    if (argc == 3) {
        const std::filesystem::path icons = argv[2];
        std::filesystem::create_directories(icons, error);
        ok = !error && art::write_icons(icons.string()) && ok;
    }
    return ok ? 0 : 1;
}
