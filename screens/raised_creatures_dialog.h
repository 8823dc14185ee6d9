// Tells the player at the device that creatures of type 30 were raised after a battle.
// It changes nothing; until it is drawn it ends at once.
#pragma once

class UiRoot;

class RaisedCreaturesDialog {
public:
    RaisedCreaturesDialog(UiRoot* root, int frame, int count) : root_(root), frame_(frame), count_(count) {}

    int RunModal() { return 0; }
    int Count() const { return count_; }

private:
    [[maybe_unused]] UiRoot* root_;
    [[maybe_unused]] int frame_;
    int count_;
};
