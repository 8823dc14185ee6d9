// The rewards handed to the player at the device: the artifacts a hero found
// (artifact_found_dialog.h) and the choice between a treasure chest's gold and its experience,
// whose buttons are pictures with a caption.
#pragma once

#include "engine/gfx/sprite_store.h"
#include "engine/ui/button.h"
#include "engine/ui/dialog.h"
#include "engine/util/string.h"
#include "screens/artifact_found_dialog.h"

class Hero;
class TreasureChestItem;

class CaptionedPictureButton : public Button {
public:
    CaptionedPictureButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, SpriteId picture,
                           const String& caption);

    void Draw() override;

    SpriteId picture;
    String caption;
};

// Ends with 100 for the gold, 101 for the experience; the caller pays the amount read from
// the dialog.
class TreasureChoiceDialog : public Dialog {
public:
    static constexpr i32 kTakeGold = 100;
    static constexpr i32 kTakeExperience = 101;

    TreasureChoiceDialog(UiRoot* root, Hero* hero, const TreasureChestItem* chest);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    Hero* hero;
    i32 experienceAmount;
    i32 goldAmount;
};
