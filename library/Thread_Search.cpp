#include "library/Thread_Search.h"

#include <cctype>

namespace fs = std::filesystem;

bool Thread_Search::Matches(std::string_view name, std::string_view pattern) {
    // Greedy matching with one backtrack point: linear in practice, never exponential.
    size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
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
    std::vector<fs::path> subFolders;
    std::vector<std::string> dirs, files;
    std::error_code ec;
    for (fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (CancelRequested()) return;
        const fs::directory_entry& e = *it;
        std::error_code sec;
        const fs::file_status s = e.symlink_status(sec);
        if (sec) continue;
        const std::string name = e.path().filename().string();
        if (fs::is_directory(s)) {
            subFolders.push_back(e.path());
            if (Matches(name, pattern)) dirs.push_back(e.path().string());
        } else if (fs::is_regular_file(s) && Matches(name, pattern)) {
            files.push_back(e.path().string());
        }
    }
    if (!dirs.empty() || !files.empty()) {
        std::lock_guard<std::mutex> lock(_tResultHandle);
        for (std::string& d : dirs) _tResult.push_back({std::move(d), true});
        for (std::string& f : files) _tResult.push_back({std::move(f), false});
    }
    for (const fs::path& sub : subFolders) SearchIn(sub, pattern);
}
