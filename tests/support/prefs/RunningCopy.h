// RunningCopy — a copy of the game playing on a save, in a process of its own as a second game
// would be: it opens the store, saves `key` = `first` and holds the file until told to save
// again. Tests start another copy (or the game itself) meanwhile and see how it is refused.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/SqlitePreferences.h"

namespace prefs_test {

class RunningCopy {
public:
    RunningCopy(const std::filesystem::path& file, const std::string& key, int first) {
        if (pipe(toChild_) != 0 || pipe(toParent_) != 0) {
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            close(toChild_[1]);
            close(toParent_[0]);
            _exit(Play(file, key, first));
        }
        close(toChild_[0]);
        close(toParent_[1]);
        firstSaved_ = child_ > 0 && Answer();
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;
    ~RunningCopy() {
        if (child_ > 0 && !finished_) {
            SaveAgain(0);
        }
        close(toChild_[1]);
        close(toParent_[0]);
    }

    /// Whether the copy is running and its first save went through.
    bool FirstSaved() const { return firstSaved_; }

    /// Has the copy save `key` = `value` and end; whether that save went through and the copy
    /// ended cleanly.
    bool SaveAgain(int value) {
        finished_ = true;
        if (child_ <= 0 || write(toChild_[1], &value, sizeof value) != sizeof value) {
            return false;
        }
        const bool saved = Answer();
        int status = 0;
        return waitpid(child_, &status, 0) == child_ && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0 && saved;
    }

private:
    int Play(const std::filesystem::path& file, const std::string& key, int value) {
        engine::SqlitePreferences playing(file);
        playing.SetInt(key, value);
        char saved = playing.Save() ? 'y' : 'n';
        if (write(toParent_[1], &saved, 1) != 1 ||
            read(toChild_[0], &value, sizeof value) != sizeof value) {
            return 1;
        }
        playing.SetInt(key, value);
        saved = playing.Save() ? 'y' : 'n';
        return write(toParent_[1], &saved, 1) == 1 ? 0 : 1;
    }
    bool Answer() {
        char answer = 0;
        return read(toParent_[0], &answer, 1) == 1 && answer == 'y';
    }

    int toChild_[2] = {-1, -1};
    int toParent_[2] = {-1, -1};
    pid_t child_ = -1;
    bool firstSaved_ = false;
    bool finished_ = false;
};

}  // namespace prefs_test
