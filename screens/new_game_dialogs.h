// Setting up a new game: the map selection lists the maps of the maps folder with the chosen
// one's description; the player setup shows the chosen map's players and lets the user pick
// which human-playable one is theirs (every other player goes to the computer).
#pragma once

#include "engine/gfx/sprite_store.h"
#include "engine/ui/button.h"
#include "engine/ui/dialog.h"
#include "engine/ui/list_box.h"
#include "engine/util/array.h"
#include "engine/util/string.h"
#include "world/map_header.h"

class TextButton;

// Appends one header (new game, starting-resources row 2) for every file of the folder (ending
// in a separator) that matches "*.twm", is not a folder, opens, starts with the magic number
// and has a header the reader accepts; in the order the folder listing gives. A missing
// folder adds nothing.
void ScanMaps(Array<MapHeader>& headers, const String& folder);
// The same over the program's maps folder.
void ScanMaps(Array<MapHeader>& headers);

class MapList : public ListBox {
public:
    MapList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, const Array<MapHeader>* headers);

    void DrawBackground(const Rect& rect) override;
    void DrawItem(i32 row, bool selected, const Rect& rect) override;
    i32 GetItemHeight() override { return 16; }
    i32 GetItemCount() override { return headers_ != nullptr ? static_cast<i32>(headers_->Count()) : 0; }

private:
    const Array<MapHeader>* headers_;  // the dialog's
};

class MapSelectDialog : public Dialog {
public:
    static constexpr i32 kListId = 100;
    static constexpr i32 kScrollBarId = 300;

    // Lists the program's maps folder.
    explicit MapSelectDialog(UiRoot* root);
    // Lists another folder (ending in a separator).
    MapSelectDialog(UiRoot* root, const String& folder);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override { size = Size(250, 180); }
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // -1 when nothing is selected; after OK, the index of the chosen header.
    i32 Selected() const { return selected_; }
    const Array<MapHeader>& Headers() const { return headers_; }
    // The chosen header, null when none is.
    const MapHeader* SelectedHeader() const;

private:
    bool CanConfirm() const;

    String folder_;
    i32 selected_ = -1;
    Array<MapHeader> headers_;
    MapList* list_ = nullptr;
    TextButton* ok_ = nullptr;
};

// One player's flag.
class PlayerFlagButton : public Button {
public:
    static constexpr SpriteId kFlagPictures = 1329;  // + flag picture

    PlayerFlagButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, i32 colourId, i32 flagPicture);
    void Draw() override;

    i32 colourId;
    i32 flagPicture;
};

// Who plays one player: the human or the computer.
class PlayerControllerButton : public Button {
public:
    static constexpr SpriteId kHumanIcon = 133;
    static constexpr SpriteId kComputerIcon = 132;

    PlayerControllerButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, i32 colourId, i32 kind,
                           u32 viewFlags);
    void Draw() override;
    void SetKind(i32 value);

    i32 colourId;
    i32 kind;  // PlayerKind
};

class PlayerSetupDialog : public Dialog {
public:
    static constexpr i32 kFlagIdBase = 150;
    static constexpr i32 kControllerIdBase = 200;
    static constexpr i32 kColumnStep = 37;  // 34-pixel buttons, 3 apart

    // The header (the caller's) must outlive the dialog; after OK or Cancel its slots carry
    // the kinds chosen.
    PlayerSetupDialog(UiRoot* root, MapHeader* header);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override { size = Size(250, 180); }
    void OnCommand(Control* sender, i32 code, i32 value) override;

    const Array<PlayerControllerButton*>& ControllerButtons() const { return controllers_; }
    const Array<PlayerFlagButton*>& FlagButtons() const { return flags_; }

private:
    Array<PlayerControllerButton*> controllers_;
    Array<PlayerFlagButton*> flags_;
    MapHeader* header_;
};
