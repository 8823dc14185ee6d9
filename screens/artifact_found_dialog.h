// Tells the player at the device which artifacts a hero has just taken: one artifact with its
// picture, name and description, or several in a scrolling row. It changes nothing (the caller
// adds the artifacts afterwards); the list must outlive the dialog.
#pragma once

#include "engine/util/types.h"

#include "engine/ui/dialog.h"
#include "engine/util/array.h"
#include "engine/util/string.h"

class GameDatabase;

class ArtifactFoundDialog : public Dialog {
public:
    static constexpr i32 kListId = 101;

    ArtifactFoundDialog(UiRoot* root, const GameDatabase& database, i32 frameStyle, const Array<u16>* list);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    u8 single;
    String text;
    const Array<u16>* list;
    const GameDatabase& database;
};
