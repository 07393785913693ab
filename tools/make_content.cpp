// Writes every picture and music track the game reads into one folder, or says what it writes:
//   make_content <content folder> [<icon folder>]
//   make_content --list [title|later]   the content files, one a line, in the order play needs
//                                       them (only the title's, or only the others)
//   make_content --screen               the screen's size, <width>x<height>
// The output depends only on this program, so the build runs it again only when it changes.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/content.h"
#include "tools/art.h"
#include "tools/music.h"
#include "tools/ogg_writer.h"

namespace {

constexpr float kVorbisQuality = 0.4f;

bool write_track(const std::string& path, const music::Track& track) {
    return write_ogg(path, track.audio, track.loop, kVorbisQuality);
}

// --list [title|later]: false for any other choice.
bool list(const std::string& which) {
    if (!which.empty() && which != "title" && which != "later") return false;
    for (const Content::File& file : Content::files()) {
        if (which.empty() || file.for_title == (which == "title")) std::printf("%s\n", file.name.c_str());
    }
    return true;
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s <content folder> [<icon folder>] | --list [title|later] | --screen\n", program);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* program = argc > 0 ? argv[0] : "make_content";
    const std::string first = argc > 1 ? argv[1] : "";
    if (first.starts_with("--")) {
        if (first == "--list" && argc <= 3 && list(argc == 3 ? argv[2] : "")) return 0;
        if (first != "--screen" || argc != 2) return usage(program);
        std::printf("%dx%d\n", Content::kScreenWidth, Content::kScreenHeight);
        return 0;
    }
    if (argc != 2 && argc != 3) return usage(program);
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
        jobs.emplace_back(
            [&, depth] { return write_track(path(Content::cave_music(depth).c_str()), music::cave_track(depth)); });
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
