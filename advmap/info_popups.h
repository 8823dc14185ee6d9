// The quick-information pop-ups of help mode: what lies under the pen (a hero, a castle, an
// ownable or visitable construction, a wandering guard, or a plain text) in a small frame.
// Detail level 0 says almost nothing, 1 shows army sizes as words, 2 exact numbers, a hero's
// statistics and a guard's intent. Each is built for one tap and deleted at the pen up; the
// objects shown must outlive it.
#pragma once

#include "engine/gfx/text_style.h"
#include "engine/ui/framed_popup.h"
#include "engine/util/string.h"

class Castle;
class Hero;
class MapGuard;
class OwnCnst;
class VisCnst;

inline constexpr TextStyle InfoNameTextStyle{1, 0xFFE0, 0x0000, 255};
inline constexpr TextStyle InfoTextStyle{0, 0xA61F, 0x0000, 255};
inline constexpr TextStyle InfoDetailTextStyle{0, 0xC618, 0x2104, 255};
inline constexpr TextStyle InfoReactionTextStyle{0, 0xFE00, 0x0000, 255};

class HeroInfoPopup : public FramedPopup {
public:
    HeroInfoPopup(UiRoot* root, Hero* hero, i32 detail);
    void MeasureClient(Size& size) override { size = Size(123, 118); }
    void DrawClient(const Rect& client) override;

    Hero* hero;
    i32 detail;
};

class CastleInfoPopup : public FramedPopup {
public:
    CastleInfoPopup(UiRoot* root, Castle* castle, i32 detail);
    void MeasureClient(Size& size) override { size = Size(123, 104); }
    void DrawClient(const Rect& client) override;

    Castle* castle;
    i32 detail;
};

class OwnCnstInfoPopup : public FramedPopup {
public:
    OwnCnstInfoPopup(UiRoot* root, OwnCnst* construction, i32 detail);
    void MeasureClient(Size& size) override;
    void DrawClient(const Rect& client) override;

    OwnCnst* construction;
    i32 detail;
};

class VisCnstInfoPopup : public FramedPopup {
public:
    VisCnstInfoPopup(UiRoot* root, VisCnst* construction, i32 detail, Hero* viewer);
    void MeasureClient(Size& size) override;
    void DrawClient(const Rect& client) override;

    VisCnst* construction;
    i32 detail;
    Hero* viewer;
};

class MapGuardInfoPopup : public FramedPopup {
public:
    // The guard's line and, at detail 2, its intent towards the hero are fixed here.
    MapGuardInfoPopup(UiRoot* root, MapGuard* guard, i32 detail, Hero* viewer);
    void MeasureClient(Size& size) override;
    void DrawClient(const Rect& client) override;

    MapGuard* guard;
    String guardLine;
    String intent;
};

class TextInfoPopup : public FramedPopup {
public:
    TextInfoPopup(UiRoot* root, const String& text, i32 frameStyle);
    void MeasureClient(Size& size) override;
    void DrawClient(const Rect& client) override;

    String text;
};
