#include "library/Thread_Search.h"

#include <cctype>

#include <dirent.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

bool Thread_Search::Matches(std::string_view name, std::string_view pattern) {
    // Greedy matching with one backtrack point: linear in practice, never exponential.
    size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    // ASCII letters fold; every other byte (UTF-8 included) compares as it is, as in any locale.
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto same = [&](char a, char b) { return fold(a) == fold(b); };
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<Thread_Search::Hit> Thread_Search::GetLastHits() {
    std::lock_guard<std::mutex> lock(_tResultHandle);
    std::vector<Hit> out;
    out.swap(_tResult);
    return out;
}

std::vector<std::string> Thread_Search::GetLastResults() {
    std::vector<std::string> out;
    for (Hit& h : GetLastHits()) out.push_back(std::move(h.path));
    return out;
}

void Thread_Search::SearchIn(const fs::path& path, const std::string& pattern) {
    if (CancelRequested()) return;
    // The entries' kinds come with the folder's listing (no call per entry), as find reads them.
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return;
    std::vector<std::string> subFolders, dirs, files;
    std::string base = path.string();
    if (base.empty() || base.back() != '/') base += '/';
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        unsigned char type = e->d_type;
        std::string full = base + name;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::lstat(full.c_str(), &st) != 0) continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
        }
        // Links are neither entered nor listed, so a search never leaves the tree it was asked for.
        if (type == DT_DIR) {
            if (Matches(name, pattern)) dirs.push_back(full);
            subFolders.push_back(std::move(full));
        } else if (type == DT_REG && Matches(name, pattern)) {
            files.push_back(std::move(full));
        }
        if (CancelRequested()) break;
    }
    ::closedir(dir);
    if (!dirs.empty() || !files.empty()) {
        std::lock_guard<std::mutex> lock(_tResultHandle);
        for (std::string& d : dirs) _tResult.push_back({std::move(d), true});
        for (std::string& f : files) _tResult.push_back({std::move(f), false});
    }
    for (const std::string& sub : subFolders) SearchIn(sub, pattern);
}
