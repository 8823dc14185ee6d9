// The eight saved-game slots, one file each in the saved-games folder ("save01.tws" to
// "save08.tws"; the eighth also takes the automatic end-of-turn save). The dialog lists them
// to load one (mode 0) or to save into one (mode 1); it neither loads nor writes a game itself.
#pragma once

#include <functional>
#include <utility>

#include "engine/ui/dialog.h"
#include "engine/ui/list_box.h"
#include "engine/util/array.h"
#include "engine/util/string.h"

class MapHeader;
class TextButton;

constexpr i32 kSaveSlotCount = 8;
constexpr i32 kAutoSaveSlot = 7;

// The saved-games folder (TheSaveFolder) + "save%02d.tws" with slot + 1: slot 0 is file 01, slot 7 file 08.
void MakeSavePath(String& out, i32 slot);
// Eight entries in slot order: the header of each readable slot file, null for a missing or
// unreadable one. The headers belong to the caller. With damaged given, it gets eight flags: 1
// where a file is there but cannot be opened or its header is refused, so that the slot is
// not taken for an empty one.
void ScanSaveSlots(Array<MapHeader*>& slots, Array<u8>* damaged = nullptr);

// The texts of a damaged slot: its row, and the question before saving over it; the question
// before saving over a good saved game.
constexpr u32 kDamagedSlotText = 30;
constexpr u32 kOverwriteDamagedText = 34;
constexpr u32 kOverwriteText = 45;

class SaveSlotList : public ListBox {
public:
    SaveSlotList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, const Array<MapHeader*>* slots,
                 const Array<u8>* damaged = nullptr);

    void DrawBackground(const Rect& rect) override;
    void DrawItem(i32 row, bool selected, const Rect& rect) override;
    i32 GetItemHeight() override { return 15; }
    i32 GetItemCount() override { return slots_ != nullptr ? static_cast<i32>(slots_->Count()) : 0; }

private:
    const Array<MapHeader*>* slots_;
    const Array<u8>* damaged_;
};

class SaveLoadDialog : public Dialog {
public:
    enum : u8 { kLoad = 0, kSave = 1 };
    static constexpr i32 kListId = 100;

    SaveLoadDialog(UiRoot* root, u8 mode);
    ~SaveLoadDialog() override;

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override { size = Size(250, 170); }
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // Load mode: what confirming a slot does before the dialog ends (the caller reads the
    // game); false keeps the dialog open for another choice.
    void SetLoader(std::function<bool(const MapHeader&)> loader) { loader_ = std::move(loader); }

    // The selected slot's header, still the dialog's; meaningful after OK in load mode.
    MapHeader* GetSelectedHeader() const;
    // The selected slot's file; meaningful after OK.
    void GetSelectedPath(String& out) const;

    // Save mode takes any slot; load mode only an occupied one.
    bool IsSelectionValid() const;
    i32 Selected() const { return selected_; }
    const Array<MapHeader*>& Slots() const { return slots_; }
    bool IsDamaged(i32 slot) const;

private:
    // OK in save mode: an occupied slot, damaged or not, is written over only after a yes.
    bool ConfirmSelection();

    u8 mode_;
    i32 selected_ = -1;
    Array<MapHeader*> slots_;
    Array<u8> damaged_;
    SaveSlotList* list_ = nullptr;
    TextButton* ok_ = nullptr;
    std::function<bool(const MapHeader&)> loader_;
};
