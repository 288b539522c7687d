#pragma once
// One entry of the global undo history: a restore operation that takes one text, and the two
// texts it restores (the state before the edit and after it).

#include <array>
#include <functional>
#include <string>

struct UndoRedo {
    // A restore operation, with the name of the method it stands for (the history's log lines
    // name it).
    struct Function {
        std::string name;
        std::function<void(const std::string&)> call;
    };

    UndoRedo(Function f, std::string before, std::string after)
        : func(std::move(f)), arg{std::move(before), std::move(after)} {}

    Function func;
    std::array<std::string, 2> arg;  // 0: before, 1: after

    void Un() const { func.call(arg[0]); }
    void Re() const { func.call(arg[1]); }
};
