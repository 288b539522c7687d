#pragma once
// The timeline's own undo history, apart from the app's: adds (kind 0), moves (kind 1) and
// deletes (kind 2) of clips. `globalUndo` and `globalRedo` keep the kinds in the order the
// entries were made; each kind has its own stacks. Every step moves one entry together with its
// kind, and a step whose clip is gone drops the entry with its kind, so the number of each kind
// in an order list always equals the length of its stack.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"

class ChannelManager;

class UndoManager : public engine::Component {
public:
    struct PrevTrans {
        PrevTrans(double prevpos, int prevChannel, engine::Object* selectedG)
            : Prevpos(prevpos), PrevChannel(prevChannel), SelectedG(selectedG) {}
        double Prevpos;  // a double: a float holds whole samples only up to 380 s
        int PrevChannel;
        engine::Weak<engine::Object> SelectedG;
    };
    struct RedoTrans {
        RedoTrans(double redopos, int redoChannel, engine::Object* rselectedG)
            : Redopos(redopos), RedoChannel(redoChannel), RSelectedG(rselectedG) {}
        double Redopos;
        int RedoChannel;
        engine::Weak<engine::Object> RSelectedG;
    };

    std::vector<engine::Weak<engine::Object>> clips;
    std::vector<engine::Weak<engine::Object>> redostrokes;
    std::vector<engine::Weak<engine::Object>> del;
    std::vector<engine::Weak<engine::Object>> redodel;
    std::vector<int> globalUndo;
    std::vector<int> globalRedo;
    engine::Object* redoButton = nullptr;
    engine::Object* redotButton = nullptr;
    engine::Object* meshexporter = nullptr;
    bool undoSwitch = false;
    ChannelManager* channel1Mang = nullptr;
    ChannelManager* channel2Mang = nullptr;
    ChannelManager* channel3Mang = nullptr;
    ChannelManager* channel4Mang = nullptr;
    engine::Weak<engine::Object> tempG;
    std::vector<PrevTrans> prevTrans;
    std::vector<RedoTrans> redoTrans;

    void globalUndoer();
    void globalRedoer();
    // Each returns whether it moved an entry (false: its clip was gone, and the entry was dropped).
    bool Undoer();
    bool TransUndoer();
    bool DelUndoer();
    bool Redoer();
    bool TransRedoer();
    bool DelRedoer();
    void globalAdd(int ok);
    void globeRedo(int ok);

    // Whether every kind in the order lists has its entry in its stack.
    bool Consistent() const;

private:
    ChannelManager* Channel(int k) const;
    bool Withdraw(std::vector<engine::Weak<engine::Object>>& from, std::vector<engine::Weak<engine::Object>>& to);
    bool Reinstate(std::vector<engine::Weak<engine::Object>>& from, std::vector<engine::Weak<engine::Object>>& to);
    template <class From, class To>
    bool MoveBack(std::vector<From>& from, std::vector<To>& to, double From::*pos, int From::*channel,
                  engine::Weak<engine::Object> From::*clip);
};
