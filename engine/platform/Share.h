#pragma once
// Sharing a file with the rest of the desktop. On the desktop a share request reveals the file's
// folder through the desktop's opener (`xdg-open`, started without a shell, the folder passed as
// one argument) and puts the file's path on the clipboard when a video subsystem is up. Every
// request is also recorded; headless runs only record, and tests read the record.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ShareRequest {
    std::filesystem::path file;
    std::string mimeType;  // e.g. "audio/wav"
    std::string text;      // the message that goes with the file
};

struct SharedItem {
    ShareRequest request;
    std::filesystem::path absolutePath;  // the file's path made absolute
    bool revealed = false;               // the opener was started
    bool onClipboard = false;            // the path was put on the clipboard
};

// Off by default (headless); the app turns it on when it runs in a window.
void SetShareOnDesktop(bool desktop);
bool ShareOnDesktop();

// Records the request and, on the desktop, reveals the file and copies its path (the clipboard
// belongs to the main thread, so call it from there).
SharedItem Share(const ShareRequest& request);

// Every request shared since the start (or the last clear), oldest first.
std::vector<SharedItem> SharedItems();
void ClearSharedItems();

// The program and arguments that reveal `file`: the opener and the file's folder, each one
// argument, so blanks and shell characters in the path stay part of it.
std::vector<std::string> RevealCommand(const std::filesystem::path& file);

}  // namespace engine
