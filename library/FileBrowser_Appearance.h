#pragma once
// The file browser's row height and sort order. The sorter reorders the core's list of paths
// before any entry or row exists; folders and files are sorted apart (folders come first).

#include <string>

#include "engine/core/Component.h"

class FileBrowser_Core;
class FileBrowser_UI;
class VirtualView;

class FileBrowser_Appearance : public engine::Component {
public:
    enum class SortMode { Name = 0, Date = 1, Type = 2 };
    SortMode _eSortMode = SortMode::Name;

    FileBrowser_Core* core = nullptr;
    FileBrowser_UI* ui = nullptr;
    VirtualView* view = nullptr;

    // The row height (icon width v - 10, label inset v + 5) and the layout renewed.
    void SetHeight(float v);
    // 0 Name, 1 Date, 2 Type; the current folder is listed again in the new order.
    void SetSortMode(int i);
    // Sorts the core's current paths; `isDirectory` tells folders from files.
    void Sort(bool isDirectory);

    // Each returns a negative number, 0 or a positive number, ascending.
    static int CompareDirectoryByName(const std::string& a, const std::string& b);
    int CompareDirectoryByDate(const std::string& a, const std::string& b) const;
    static int CompareFileByName(const std::string& a, const std::string& b);
    static int CompareFileByType(const std::string& a, const std::string& b);
    int CompareFileByDate(const std::string& a, const std::string& b) const;

protected:
    void Start() override;

private:
    int listener_ = 0;
};
