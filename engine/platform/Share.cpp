/*
 * Records share requests in a process-wide list and, with desktop sharing on, opens the file's
 * folder and copies its path. Share resolves the path, starts the command from RevealCommand
 * through a double fork and appends the outcome to the list. One mutex guards the desktop flag and
 * the list, and it is not held while the opener starts.
 */
#include "engine/platform/Share.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

extern char** environ;

namespace engine {
namespace {

std::mutex shareMutex;
bool onDesktop = false;
std::vector<SharedItem> items;

// The opener's full path from PATH, found before forking (the child only calls exec).
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // An empty PATH entry would mean the current directory; it is skipped.
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        // Steps past the colon. For "/a:/b" (size 5) the starts are 0 and 3, then 6 ends the loop.
        start = end + 1;
    }
    return {};
}

// Starts the program detached (a grandchild adopted by init), so no zombie is left and the app
// never waits for the opener.
bool StartDetached(const std::vector<std::string>& command) {
    const std::string program = FindProgram(command.front());
    if (program.empty()) return false;
    // Built before the fork, since allocating in the child could deadlock on a lock another thread
    // held. The pointers lead into `command`, which must outlive them.
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execve(program.c_str(), argv.data(), environ);
            // Not exit(), which would run the app's exit handlers and flush its buffers a second
            // time.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // Only the short-lived middle child is waited for; its status tells whether the second fork
    // worked.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void SetShareOnDesktop(bool desktop) {
    std::lock_guard lock(shareMutex);
    onDesktop = desktop;
}

bool ShareOnDesktop() {
    std::lock_guard lock(shareMutex);
    return onDesktop;
}

std::vector<std::string> RevealCommand(const std::filesystem::path& file) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(file, ec);
    if (ec) absolute = file;
    auto folder = absolute.parent_path();
    if (folder.empty()) folder = "/";
    return {"xdg-open", folder.string()};
}

SharedItem Share(const ShareRequest& request) {
    SharedItem item;
    item.request = request;
    std::error_code ec;
    // An empty file stays empty and is recorded without touching the desktop.
    item.absolutePath = request.file.empty() ? request.file : std::filesystem::absolute(request.file, ec);
    if (ShareOnDesktop() && !request.file.empty()) {
        item.revealed = StartDetached(RevealCommand(item.absolutePath));
        if (SDL_WasInit(SDL_INIT_VIDEO))
            item.onClipboard = SDL_SetClipboardText(item.absolutePath.c_str()) == 0;
    }
    // Taken only now because ShareOnDesktop locks the same non-recursive mutex.
    std::lock_guard lock(shareMutex);
    items.push_back(item);
    return item;
}

std::vector<SharedItem> SharedItems() {
    std::lock_guard lock(shareMutex);
    return items;
}

void ClearSharedItems() {
    std::lock_guard lock(shareMutex);
    items.clear();
}

}  // namespace engine
