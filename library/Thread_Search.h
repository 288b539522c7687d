#pragma once
// The search job: every folder and file below a folder whose name matches a pattern ("*" any
// run of characters, "?" one character, letters in any case), depth first: a folder's own hits
// (matching folders, then matching files) before those inside its sub-folders. Linked folders
// are not entered. The main thread takes the hits found so far with GetLastResults.

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "library/ThreadedJob.h"

class Thread_Search final : public ThreadedJob {
public:
    Thread_Search(std::string path, const std::string& text) : _sPath(std::move(path)), _sSearchPattern("*" + text + "*") {}
    ~Thread_Search() override { Stop(); }

    void ThreadFunction() override { SearchIn(_sPath, _sSearchPattern); }
    struct Hit {
        std::string path;
        bool folder = false;
    };
    // The hits found since the last call, in the order found.
    std::vector<std::string> GetLastResults();
    // The same with each hit's kind, so the main thread need not look at the disk again.
    std::vector<Hit> GetLastHits();

    // Whether `name` matches `pattern`, letters compared without regard to case.
    static bool Matches(std::string_view name, std::string_view pattern);

    const std::string _sPath;
    const std::string _sSearchPattern;

private:
    void SearchIn(const std::filesystem::path& path, const std::string& pattern);
    std::mutex _tResultHandle;
    std::vector<Hit> _tResult;
};
