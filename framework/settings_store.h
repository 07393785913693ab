#pragma once
#include <string>

// Where the player's settings text lives and how it is replaced. On the desktop and on Windows
// a file in the per-user folder SDL names; a new text is written beside it and renamed over
// it, so that a crash or a full disk never leaves half a file. The browser keeps the text in
// its own storage instead (the other branch of settings_store.cpp).
class SettingsStore {
public:
    static constexpr char kFileName[] = "settings.toml";
    static constexpr char kBackupSuffix[] = ".bak";

    struct Text {
        enum Status { Found, NotFound, Unreadable };
        Status status = NotFound;
        std::string text;    // Found: the whole text, as stored
        std::string reason;  // Unreadable: why, for the player
    };

    // The settings file's full path: SDL's per-user folder for the game + kFileName; empty
    // when the system gives no such folder.
    static std::string path();

    // The player's own file; tests give one of their own.
    explicit SettingsStore(std::string file = path());

    Text read() const;
    // Replaces the whole text at once; false with the reason when nothing was replaced.
    bool write(const std::string& text, std::string& reason) const;
    // Copies what is stored now to file + kBackupSuffix, over an older copy; false with the
    // reason when no copy was made.
    bool keep_backup(std::string& reason) const;
    std::string backup_path() const;

    std::string file;  // empty: nothing is read or written
};
