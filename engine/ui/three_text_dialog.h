#pragma once
// A message box with a third, highlighted text under the body and one OK button.
#include "engine/ui/dialog.h"
#include "engine/util/string.h"

class ThreeTextDialog : public Dialog {
public:
    ThreeTextDialog(UiRoot* root, const String& title, const String& text, const String& highlighted, i32 frameStyle);

    void CreateControls() override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    String title;
    String text;
    String highlighted;
};
