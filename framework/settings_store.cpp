#include "framework/settings_store.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <utility>

// The folder SDL makes for the game: ~/.local/share/grotmere on Linux (or under
// $XDG_DATA_HOME), %APPDATA%\grotmere on Windows.
std::string SettingsStore::path() {
    char* folder = SDL_GetPrefPath("", "grotmere");
    if (folder == nullptr) return {};
    std::string result = std::string(folder) + kFileName;
    SDL_free(folder);
    return result;
}

SettingsStore::SettingsStore(std::string file_path) : file(std::move(file_path)) {}

std::string SettingsStore::backup_path() const { return file + kBackupSuffix; }

#ifndef __EMSCRIPTEN__

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

std::filesystem::path as_path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

SettingsStore::Text SettingsStore::read() const {
    Text result;
    if (file.empty()) return result;
    std::error_code error;
    const auto where = as_path(file);
    if (!std::filesystem::exists(where, error)) {
        if (!error) return result;
        return {Text::Unreadable, {}, error.message()};
    }
    if (!std::filesystem::is_regular_file(where, error)) return {Text::Unreadable, {}, "not a plain file"};
    std::ifstream in(where, std::ios::binary);
    if (!in) return {Text::Unreadable, {}, std::strerror(errno)};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {Text::Unreadable, {}, "read error"};
    return {Text::Found, std::move(text), {}};
}

// A new file beside the old one, flushed, then renamed over it: the rename replaces the file
// whole or not at all, on Windows too (std::filesystem::rename replaces an existing file).
bool SettingsStore::write(const std::string& text, std::string& reason) const {
    if (file.empty()) {
        reason = "no folder for the settings";
        return false;
    }
    const auto where = as_path(file);
    const auto fresh = as_path(file + ".new");
    std::error_code error;
    std::filesystem::create_directories(where.parent_path(), error);
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            reason = std::strerror(errno);
            out.close();
            std::filesystem::remove(fresh, error);
            return false;
        }
    }
    std::filesystem::rename(fresh, where, error);
    if (error) {
        reason = error.message();
        std::filesystem::remove(fresh, error);
        return false;
    }
    return true;
}

bool SettingsStore::keep_backup(std::string& reason) const {
    std::error_code error;
    std::filesystem::copy_file(as_path(file), as_path(backup_path()), std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error) reason = error.message();
    return !error;
}

#else

#include <emscripten.h>

// The browser keeps the text in the site's own storage (localStorage), under the file's path:
// it outlives a reload, a closed tab and offline play, it is read and written at once, and
// the bridge is a few hundred bytes. A file system kept in IndexedDB would bring a library of
// its own and a wait for its first load before the title. Storage the player has turned off
// (or a full one) refuses; the store then says so as a failed file would.
// clang-format off
EM_JS(int, stored_length, (const char* key), {
    try {
        const text = localStorage.getItem(UTF8ToString(key));
        return text === null ? -1 : lengthBytesUTF8(text);
    } catch (error) {
        return -2;
    }
});
EM_JS(void, stored_copy, (const char* key, char* buffer, int size), {
    try {
        stringToUTF8(localStorage.getItem(UTF8ToString(key)) || "", buffer, size);
    } catch (error) {
    }
});
EM_JS(int, store, (const char* key, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (error) {
        return 0;
    }
});
// clang-format on

namespace {

constexpr char kRefused[] = "the browser's storage for this site is turned off or full";

}  // namespace

SettingsStore::Text SettingsStore::read() const {
    if (file.empty()) return {};
    const int length = stored_length(file.c_str());
    if (length == -1) return {};
    if (length < 0) return {Text::Unreadable, {}, kRefused};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    stored_copy(file.c_str(), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return {Text::Found, std::move(text), {}};
}

bool SettingsStore::write(const std::string& text, std::string& reason) const {
    if (file.empty()) {
        reason = "no place for the settings";
        return false;
    }
    // One call replaces the whole text or leaves the old one.
    if (store(file.c_str(), text.c_str()) == 1) return true;
    reason = kRefused;
    return false;
}

bool SettingsStore::keep_backup(std::string& reason) const {
    const Text now = read();
    if (now.status != Text::Found) {
        reason = now.status == Text::NotFound ? "nothing stored" : now.reason;
        return false;
    }
    if (store(backup_path().c_str(), now.text.c_str()) == 1) return true;
    reason = kRefused;
    return false;
}

#endif
