// Pictures our data files ask for (content/art/extra_sprites.tsv), drawn by kind and by the
// words of their description.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/art/game_art.h"

namespace art {

namespace {

// The near-black brown used for the final outlines, and for a few dark details such as the eye
// slit of a helmet and the sockets of a skull.
const Rgb kInk = RGB(24, 20, 16);

// Works on its own copy, so the caller's string is untouched. The cast matters because
// std::tolower is undefined for negative values, which a plain char may hold for bytes above 127.
std::string Lower(std::string s) {
    for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The cast to unsigned char is needed for the same reason as in Lower. Digits, spaces, hyphens and
// underscores are not letters, so they count as word boundaries in Has and HasWord.
bool IsLetter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }

// A word of the description that starts with one of the given stems ("tower" finds "towers",
// but "horn" does not find "Thornwood").
bool Has(const std::string& text, std::initializer_list<const char*> stems) {
    // Both the text and the stems are compared as they stand, so callers pass text that has been
    // through Lower. A hit in the middle of a word does not end the search: it goes on from the
    // next character, so "thorn horn" still finds "horn" at its second place.
    for (const char* w : stems)
        for (size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1))
            if (at == 0 || !IsLetter(text[at - 1])) return true;
    // Also the answer for an empty description, which makes each chain of tests below fall through
    // to its last branch.
    return false;
}

// A whole word of the description.
bool HasWord(const std::string& text, std::initializer_list<const char*> words) {
    // Differs from Has in checking the character after the match too: "her" is found in "her
    // staff" but not in "hero", where an "o" follows. A match that ends the text counts as a whole
    // word.
    for (const char* w : words) {
        const size_t n = std::string(w).size();
        for (size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1))
            if ((at == 0 || !IsLetter(text[at - 1])) && (at + n >= text.size() || !IsLetter(text[at + n]))) return true;
    }
    return false;
}

// The faction a description names, or -1.
int FactionOf(const std::string& d) {
    // The position in this table is the faction number handed to FactionColour and DrawCastle, so
    // the order matters. It also settles ties: a text naming both "ashfall" and "highcrest" gives
    // 0, whichever is written first.
    static const char* names[6] = {"highcrest", "thornwood", "glasshold", "ashfall", "saltmere", "gravenhold"};
    for (int f = 0; f < 6; ++f)
        if (d.find(names[f]) != std::string::npos) return f;
    // Callers test for a negative value and then pick a colour or a faction in another way.
    return -1;
}

// The 32-bit FNV-1a hash: xor in a byte, then multiply, with unsigned wrap-around being part of
// the method. It gives the same value on every run, which keeps generated pictures stable;
// std::hash promises no such thing between programs.
u32 TextHash(const std::string& s) {
    u32 h = 2166136261u;
    // Reading bytes as unsigned char keeps the result the same whether plain char is signed or
    // not.
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

// The first number after a word ("faction 3"), or -1.
int NumberAfter(const std::string& text, const char* word) {
    // Looks at the first occurrence only, and as a plain substring, not as a whole word.
    const size_t at = text.find(word);
    if (at == std::string::npos) return -1;
    size_t i = at + std::string(word).size();
    // Skips spaces and punctuation but gives up at a letter. "faction: 3" gives 3, while "class of
    // 3" gives -1 because the "o" comes before the digit.
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (std::isalpha(static_cast<unsigned char>(text[i]))) return -1;
        ++i;
    }
    // Converts one digit character, so a found value lies between 0 and 9. Reaching the end of the
    // text without a digit gives -1.
    return i < text.size() ? text[i] - '0' : -1;
}

// Rows are tried from top to bottom and the first match wins, so "golden dragon" is gold and not
// red. Moving a row changes the colour of descriptions that hold words from several rows.
Rgb MaterialColour(const std::string& d, Rgb fallback) {
    if (Has(d, {"gold", "golden", "sun"})) return RGB(236, 196, 60);
    if (Has(d, {"silver", "moon", "mithril"})) return RGB(210, 214, 224);
    if (Has(d, {"iron", "steel"})) return RGB(160, 166, 176);
    if (Has(d, {"bronze", "copper"})) return RGB(190, 120, 60);
    if (Has(d, {"ruby", "fire", "flame", "blood", "red", "dragon"})) return RGB(210, 50, 40);
    if (Has(d, {"emerald", "green", "forest", "leaf", "nature"})) return RGB(60, 170, 70);
    if (Has(d, {"sapphire", "blue", "water", "sea", "frost", "ice"})) return RGB(70, 120, 230);
    if (Has(d, {"shadow", "night", "dark", "black", "death", "bone"})) return RGB(90, 80, 110);
    if (Has(d, {"storm", "wind", "air", "sky", "white"})) return RGB(220, 230, 250);
    if (Has(d, {"leather", "wood", "oak"})) return RGB(140, 96, 52);
    // Lets each caller choose what an undescribed thing looks like: pale metal for a blade, brown
    // for boots, a hash-chosen blend for a roof.
    return fallback;
}

// Paints back to front: background, shoulders, neck, hair, face, then headgear and beard. Variety
// comes from h through Hash and Hash01, whose second argument separates the draws, so that skin
// (2) and hair (3) are picked independently and a new feature should take a number of its own.
void Portrait(Canvas& c, const std::string& d, u32 h) {
    const int w = c.w(), ht = c.h();
    const int faction = FactionOf(d);
    // A named faction outranks material words in the background. Without one the material colour
    // applies, and failing that a blend of blue and red set by the hash.
    const Rgb bg = faction >= 0 ? Darker(FactionColour(faction), 0.25)
                                : MaterialColour(d, Mix(RGB(60, 70, 110), RGB(110, 60, 60), Hash01(h, 1)));
    c.VGradient(0, 0, w, ht, Lighter(bg, 0.2), Darker(bg, 0.5));
    // All sizes below are multiples of s, designed for a picture 48 wide and 40 high, where s is
    // 1. A 48 by 32 picture gives min(48, 38.4) / 48 = 0.8. Pictures lower than 30 pixels get a
    // quarter more, so the face stays readable.
    const double s = std::min(double(w), ht * 1.2) / 48.0 * (ht < 30 ? 1.25 : 1.0);
    const double cx = w / 2.0 + (ht < 30 ? w * 0.0 : 0), cy = ht * 0.48;
    // Used in four places: skin colour, glowing eyes, no default hair, and no random beard.
    const bool undead = Has(d, {"skull", "undead", "lich", "necro", "bone", "death"});
    // Needs whole words: with Has, "her" would also be found in "hero" and "she" in "shepherd".
    const bool female =
        HasWord(d, {"woman", "female", "she", "her", "lady", "queen", "priestess", "sorceress", "witch", "huntress"});
    const Rgb skins[4] = {RGB(240, 200, 160), RGB(210, 160, 120), RGB(160, 110, 70), RGB(120, 80, 50)};
    // The hash picks a skin first and the description may then replace it. The orc and goblin test
    // comes last, so an "orc lich" has green skin, not the pale undead one.
    Rgb skin = skins[Hash(h, 2) % 4];
    if (undead) skin = RGB(210, 210, 190);
    if (Has(d, {"orc", "goblin"})) skin = RGB(120, 160, 80);
    const Rgb hairs[5] = {RGB(40, 30, 20), RGB(120, 70, 30), RGB(220, 190, 100), RGB(170, 60, 30), RGB(200, 200, 200)};
    const Rgb hair = hairs[Hash(h, 3) % 5];
    // Faction clothes are tinted by at most a quarter towards cream or dark brown, so heroes of
    // one faction share a colour without looking identical.
    const Rgb cloth = faction >= 0 ? Mix(FactionColour(faction),
                                         Hash01(h, 4) < 0.5 ? RGB(240, 230, 210) : RGB(40, 30, 30), 0.25 * Hash01(h, 6))
                                   : MaterialColour(d, Mix(RGB(70, 110, 200), RGB(190, 60, 50), Hash01(h, 4)));
    // Shoulders, neck, head.
    c.Ellipse(cx, ht + 2 * s, 20 * s, 14 * s, cloth);
    // The shoulder ellipse is centred below the bottom edge, so just its upper part shows. The
    // neck is painted over it and before the head, which hides the neck's upper end.
    c.FillRect(int(cx - 3 * s), int(cy + 6 * s), int(6 * s + 1), int(8 * s), Darker(skin, 0.1));
    // Long hair has to be painted before the face: it is 11 by 15 units against the face's 8.5 by
    // 10.5, so what remains visible is a border around the head.
    if (female) c.Ellipse(cx, cy + 2 * s, 11 * s, 15 * s, hair);
    c.Ellipse(cx, cy, 8.5 * s, 10.5 * s, skin);
    c.Disc(cx - 3.2 * s, cy - 1 * s, 1.3 * s, RGB(30, 30, 40));
    c.Disc(cx + 3.2 * s, cy - 1 * s, 1.3 * s, RGB(30, 30, 40));
    // The mouth would vanish in small pictures without the minimum: at s = 0.7, int(s) is 0.
    c.FillRect(int(cx - 2.5 * s), int(cy + 5 * s), int(5 * s + 1), std::max(1, int(s)), RGB(140, 60, 60));
    // The dark sockets, 2.2 units in radius, cover the ordinary eyes of 1.3 units, and the green
    // glints go on top. Swapping these pairs would hide the glow.
    if (undead) {
        c.Disc(cx - 3.2 * s, cy - 1 * s, 2.2 * s, RGB(20, 20, 20));
        c.Disc(cx + 3.2 * s, cy - 1 * s, 2.2 * s, RGB(20, 20, 20));
        c.Disc(cx - 3.2 * s, cy - 1 * s, 0.8 * s, RGB(140, 250, 140));
        c.Disc(cx + 3.2 * s, cy - 1 * s, 0.8 * s, RGB(140, 250, 140));
    }
    // Headgear by the description's words, else hair.
    if (Has(d, {"helm", "knight", "warrior", "paladin", "guard"})) {
        // The first matching group decides the headgear and the others are not tried: a "warrior
        // queen" gets this helmet and no crown.
        c.Ellipse(cx, cy - 5 * s, 10 * s, 8 * s, RGB(180, 186, 196));
        c.FillRect(int(cx - 10 * s), int(cy - 5 * s), int(20 * s + 1), int(3 * s), RGB(180, 186, 196));
        c.FillRect(int(cx - 0.8 * s), int(cy - 12 * s), int(1.6 * s + 1), int(8 * s), RGB(210, 50, 40));
    } else if (Has(d, {"hood", "ranger", "rogue", "druid", "monk"})) {
        // The hood ellipse lands on top of the face already painted, so the face and eyes are
        // drawn a second time over it, one unit lower, leaving the hood as a rim.
        c.Ellipse(cx, cy - 3 * s, 11 * s, 11 * s, Darker(cloth, 0.2));
        c.Ellipse(cx, cy + 1 * s, 8.5 * s, 9.5 * s, skin);
        c.Disc(cx - 3.2 * s, cy - 0 * s, 1.3 * s, RGB(30, 30, 40));
        c.Disc(cx + 3.2 * s, cy - 0 * s, 1.3 * s, RGB(30, 30, 40));
    } else if (Has(d, {"wizard", "mage", "sorcer", "witch", "magus", "hat"})) {
        // The tip is shifted two units to the right of the middle, which makes the hat lean. It
        // uses the clothing colour so that hat and shoulders match.
        c.Polygon({{cx - 12 * s, cy - 6 * s}, {cx + 2 * s, cy - 24 * s}, {cx + 12 * s, cy - 6 * s}}, cloth);
        c.Disc(cx + 1 * s, cy - 14 * s, 1.5 * s, RGB(250, 230, 100));
    } else if (Has(d, {"crown", "king", "queen", "lord", "prince"})) {
        // Hair goes first, because the crown's lower edge at 8 units above the face centre leaves
        // part of it showing beneath.
        c.Ellipse(cx, cy - 7 * s, 9 * s, 5 * s, hair);
        // Three tips at 15, 16 and 15 units above the face centre, with dips at 11 between them.
        c.Polygon({{cx - 8 * s, cy - 8 * s},
                   {cx - 8 * s, cy - 15 * s},
                   {cx - 4 * s, cy - 11 * s},
                   {cx, cy - 16 * s},
                   {cx + 4 * s, cy - 11 * s},
                   {cx + 8 * s, cy - 15 * s},
                   {cx + 8 * s, cy - 8 * s}},
                  RGB(236, 196, 60));
    } else if (Has(d, {"horn", "barbarian", "demon", "warlock"})) {
        c.Ellipse(cx, cy - 7 * s, 9 * s, 5 * s, hair);
        c.ThickLine(cx - 7 * s, cy - 7 * s, cx - 12 * s, cy - 16 * s, 1.5 * s, RGB(240, 230, 200));
        c.ThickLine(cx + 7 * s, cy - 7 * s, cx + 12 * s, cy - 16 * s, 1.5 * s, RGB(240, 230, 200));
    } else if (!undead) {
        // Reached only when no headgear matched. Undead without headgear stay bald.
        c.Ellipse(cx, cy - 7 * s, 9.5 * s, 5.5 * s, hair);
    }
    // The listed words give a beard to anyone. Without them, about one in four of those who are
    // neither female nor undead gets one. It spans 2 to 12 units below the face centre and so
    // hangs past the chin, at 10.5.
    if (Has(d, {"beard", "dwarf", "old", "elder", "sage"}) || (!female && Hash(h, 5) % 4 == 0 && !undead))
        c.Ellipse(cx, cy + 7 * s, 6.5 * s, 5 * s, hair);
    // Painted last so that the frame lies over shoulders and hats that reach the edge.
    c.Bevel(0, 0, w, ht, Lighter(bg, 0.5), Darker(bg, 0.7));
}

void Artifact(Canvas& c, const std::string& d, u32 h) {
    // The shapes are laid out within s of the centre, and the 1 taken off leaves a pixel at each
    // side for the outline. A 44 by 44 picture gives s = 21.
    const double w = c.w(), ht = c.h(), cx = w / 2, cy = ht / 2, s = std::min(w, ht) / 2 - 1;
    // Metal and gem are read from the text separately. "Gold ring with a ruby" has gold metal,
    // since gold is tested first in MaterialColour, and a red stone.
    const Rgb metal = MaterialColour(d, RGB(200, 200, 210));
    const Rgb gem = Has(d, {"ruby", "fire", "blood"}) ? RGB(220, 40, 50)
                    : Has(d, {"emerald", "nature"})   ? RGB(60, 200, 90)
                                                      : RGB(80, 130, 240);
    if (Has(d, {"sword", "blade", "sabre", "dagger"})) {
        // The kinds are tried in order and the first match is drawn, so a more particular word has
        // to stand before a looser one. The 0.5 added to many widths here keeps thin parts visible
        // when s is small.
        c.ThickLine(cx - s * 0.8, cy + s * 0.8, cx + s * 0.8, cy - s * 0.8, s * 0.12 + 0.5, metal);
        // The guard runs at a right angle to the blade: it goes down and to the right while the
        // blade goes up and to the right. Its middle, at -0.425 and +0.425 of s, lies on the
        // blade.
        c.ThickLine(cx - s * 0.75, cy + s * 0.1, cx - s * 0.1, cy + s * 0.75, s * 0.1 + 0.5, RGB(230, 190, 60));
        c.Disc(cx - s * 0.65, cy + s * 0.65, s * 0.14 + 0.5, gem);
    } else if (Has(d, {"axe"})) {
        c.ThickLine(cx - s * 0.6, cy + s * 0.9, cx + s * 0.3, cy - s * 0.7, s * 0.1 + 0.5, RGB(130, 90, 50));
        c.Polygon({{cx + s * 0.1, cy - s * 0.9}, {cx + s * 0.9, cy - s * 0.4}, {cx + s * 0.5, cy + s * 0.2}}, metal);
    } else if (Has(d, {"shield", "buckler"})) {
        c.Polygon({{cx - s * 0.8, cy - s * 0.85},
                   {cx + s * 0.8, cy - s * 0.85},
                   {cx + s * 0.8, cy},
                   {cx, cy + s * 0.95},
                   {cx - s * 0.8, cy}},
                  metal);
        c.Disc(cx, cy - s * 0.2, s * 0.3, gem);
    } else if (Has(d, {"helm", "crown", "circlet", "hat"})) {
        // Crowns and closed headgear share this branch because both get the gem in the middle; the
        // inner test picks the outline.
        if (Has(d, {"crown", "circlet"})) {
            c.Polygon({{cx - s * 0.9, cy + s * 0.5},
                       {cx - s * 0.9, cy - s * 0.6},
                       {cx - s * 0.45, cy - s * 0.1},
                       {cx, cy - s * 0.8},
                       {cx + s * 0.45, cy - s * 0.1},
                       {cx + s * 0.9, cy - s * 0.6},
                       {cx + s * 0.9, cy + s * 0.5}},
                      metal);
        } else {
            c.Ellipse(cx, cy, s * 0.8, s * 0.75, metal);
            c.FillRect(int(cx - s * 0.8), int(cy), int(s * 1.6 + 1), int(s * 0.7), metal);
            // The eye slit is one pixel high at least, since s * 0.15 truncates to 0 when s is
            // under about 6.7.
            c.FillRect(int(cx - s * 0.5), int(cy + s * 0.05), int(s + 1), std::max(1, int(s * 0.15)), kInk);
        }
        c.Disc(cx, cy, s * 0.18 + 0.5, gem);
    } else if (Has(d, {"armor", "armour", "mail", "plate", "robe", "tunic", "vest", "breastplate"})) {
        // Armour is tested before rings, so "ring mail" becomes a coat and not a finger ring.
        c.Polygon({{cx - s * 0.9, cy - s * 0.6},
                   {cx - s * 0.4, cy - s * 0.9},
                   {cx, cy - s * 0.7},
                   {cx + s * 0.4, cy - s * 0.9},
                   {cx + s * 0.9, cy - s * 0.6},
                   {cx + s * 0.6, cy - s * 0.1},
                   {cx + s * 0.6, cy + s * 0.9},
                   {cx - s * 0.6, cy + s * 0.9},
                   {cx - s * 0.6, cy - s * 0.1}},
                  metal);
        c.Line(cx, cy - s * 0.6, cx, cy + s * 0.8, Darker(metal, 0.3));
    } else if (Has(d, {"ring"})) {
        // The band sits 0.2 of s below the middle, which puts its top at 0.45 of s above it, just
        // where the stone at 0.5 is set.
        c.Ring(cx, cy + s * 0.2, s * 0.65, std::max(1.5, s * 0.22), metal);
        c.Disc(cx, cy - s * 0.5, s * 0.3, gem);
    } else if (Has(d, {"amulet", "necklace", "pendant", "talisman", "medal"})) {
        // The chain is drawn first so that the pendant covers its lowest part.
        c.Ring(cx, cy - s * 0.3, s * 0.6, 1.2, metal);
        c.Disc(cx, cy + s * 0.45, s * 0.42, metal);
        c.Disc(cx, cy + s * 0.45, s * 0.25, gem);
    } else if (Has(d, {"boot", "shoe", "sandal"})) {
        // Boots ask MaterialColour again with leather brown as fallback, because the metal colour
        // found above falls back to pale grey. Cloaks, books and belts do the same with their own
        // colours.
        c.Polygon({{cx - s * 0.5, cy - s * 0.9},
                   {cx + s * 0.1, cy - s * 0.9},
                   {cx + s * 0.1, cy + s * 0.3},
                   {cx + s * 0.9, cy + s * 0.5},
                   {cx + s * 0.9, cy + s * 0.9},
                   {cx - s * 0.5, cy + s * 0.9}},
                  MaterialColour(d, RGB(140, 96, 52)));
    } else if (Has(d, {"glove", "gauntlet", "hand"})) {
        c.Ellipse(cx, cy + s * 0.1, s * 0.55, s * 0.5, metal);
        // Four fingers, at -0.45, -0.15, 0.15 and 0.45 of s from the middle.
        for (int i = 0; i < 4; ++i)
            c.ThickLine(cx - s * 0.45 + i * s * 0.3, cy - s * 0.2, cx - s * 0.45 + i * s * 0.3, cy - s * 0.85,
                        s * 0.11 + 0.4, metal);
        // The cuff covers the lower part of the palm, so it comes after it.
        c.FillRect(int(cx - s * 0.5), int(cy + s * 0.5), int(s + 1), int(s * 0.4), Darker(metal, 0.2));
    } else if (Has(d, {"cloak", "cape", "mantle"})) {
        c.Polygon({{cx - s * 0.3, cy - s * 0.9},
                   {cx + s * 0.3, cy - s * 0.9},
                   {cx + s * 0.9, cy + s * 0.9},
                   {cx - s * 0.9, cy + s * 0.9}},
                  MaterialColour(d, RGB(150, 40, 50)));
        c.Disc(cx, cy - s * 0.8, s * 0.15 + 0.5, RGB(236, 196, 60));
    } else if (Has(d, {"staff", "wand", "rod", "sceptre", "scepter"})) {
        // The shaft ends at 0.5 of s up and right of the centre, and the orb is centred slightly
        // beyond at 0.6, hiding the tip.
        c.ThickLine(cx - s * 0.7, cy + s * 0.9, cx + s * 0.5, cy - s * 0.5, s * 0.09 + 0.5, RGB(130, 90, 50));
        c.Disc(cx + s * 0.6, cy - s * 0.6, s * 0.3, gem);
    } else if (Has(d, {"book", "tome", "scroll", "codex"})) {
        c.FillRect(int(cx - s * 0.7), int(cy - s * 0.8), int(s * 1.4), int(s * 1.6),
                   MaterialColour(d, RGB(120, 60, 170)));
        c.FillRect(int(cx - s * 0.6), int(cy + s * 0.6), int(s * 1.3), std::max(1, int(s * 0.15)), RGB(226, 208, 160));
        c.Disc(cx, cy - s * 0.1, s * 0.2 + 0.5, RGB(236, 196, 60));
    } else if (Has(d, {"bow", "arrow", "quiver"})) {
        // The bow is made from a full circle whose right half is then erased. The erasing clears
        // whole columns, so the string and the arrow have to be drawn after it.
        c.Ring(cx - s * 0.2, cy, s * 0.85, 1.5, RGB(140, 96, 52));
        for (int y = 0; y < c.h(); ++y)
            for (int x = int(cx - s * 0.2); x < c.w(); ++x) c.Erase(x, y);
        // The string lies on the cut and is as long as the circle is high, 0.85 of s each way, so
        // it joins the ends of the bow.
        c.Line(cx - s * 0.2, cy - s * 0.85, cx - s * 0.2, cy + s * 0.85, RGB(240, 240, 240));
        c.ThickLine(cx - s * 0.8, cy, cx + s * 0.9, cy, 0.6, metal);
    } else if (Has(d, {"belt", "girdle", "sash"})) {
        c.FillRect(int(cx - s * 0.9), int(cy - s * 0.25), int(s * 1.8), int(s * 0.5 + 1),
                   MaterialColour(d, RGB(140, 96, 52)));
        c.Rect(int(cx - s * 0.25), int(cy - s * 0.4), int(s * 0.5 + 2), int(s * 0.8 + 1), RGB(236, 196, 60));
    } else if (Has(d, {"potion", "flask", "vial", "elixir"})) {
        // The liquid takes the gem colour, so "potion of fire" is red and a potion without such
        // words is blue.
        c.Disc(cx, cy + s * 0.3, s * 0.6, gem);
        c.FillRect(int(cx - s * 0.18), int(cy - s * 0.8), int(s * 0.36 + 1), int(s * 0.6), RGB(220, 230, 240));
    } else if (Has(d, {"orb", "sphere", "crystal", "eye"})) {
        c.Disc(cx, cy, s * 0.8, gem);
        c.Disc(cx - s * 0.25, cy - s * 0.25, s * 0.25, Lighter(gem, 0.6));
    } else if (Has(d, {"horn", "lute", "harp", "drum"})) {
        c.Polygon({{cx - s * 0.9, cy - s * 0.2},
                   {cx + s * 0.7, cy - s * 0.8},
                   {cx + s * 0.9, cy + s * 0.1},
                   {cx - s * 0.9, cy + s * 0.2}},
                  metal);
    } else {
        // Used for descriptions that match none of the kinds: a cut gem with its upper right
        // quarter lightened as a facet, in a thin setting that is gold unless a material is named.
        const double r = s * 0.8;
        c.Polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, gem);
        c.Polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy}}, Lighter(gem, 0.45));
        c.Ring(cx, cy, r + 0.5, 1, MaterialColour(d, RGB(236, 196, 60)));
    }
    (void)h;
    // Drawn after all the parts, so that the ink follows the whole object and not each piece of
    // it.
    c.Outline(kInk);
}

// Pieces of the map's constructions, placed in a picture of width w and height ht whose
// ground line is `base`.
struct Scene {
    // A reference, so a Scene must not outlive its canvas. Building fills the struct by position,
    // so the order of the fields is part of its use.
    Canvas& c;
    // y grows downwards, so the methods place things above the ground by subtracting heights from
    // base.
    double w, ht, base;
    // Read by Tree alone. Trees in one picture share this seed, so their crowns have the same
    // arrangement of leaves, scaled by size.
    u32 h;

    // cx is the middle, bw the wall width and bh the wall height. The roof adds 0.8 of bh, so a
    // house with bh = 14 is about 25 pixels high in all. The roof overhang, door width and windows
    // are fixed in pixels.
    void House(double cx, double bw, double bh, Rgb wall, Rgb roof) {
        c.FillRect(int(cx - bw / 2), int(base - bh), int(bw), int(bh), wall);
        c.Polygon({{cx - bw / 2 - 2, base - bh}, {cx, base - bh - bh * 0.8}, {cx + bw / 2 + 2, base - bh}}, roof);
        c.FillRect(int(cx - 2), int(base - bh * 0.55), 4, int(bh * 0.55), RGB(60, 40, 24));
        c.FillRect(int(cx - bw / 2 + 3), int(base - bh * 0.75), 3, 3, RGB(250, 230, 120));
        // The second window needs room beside the door. At bw = 26 it spans cx + 7 to cx + 10,
        // clear of the door, which ends at cx + 2; houses 14 wide or less have one window.
        if (bw > 14) c.FillRect(int(cx + bw / 2 - 6), int(base - bh * 0.75), 3, 3, RGB(250, 230, 120));
    }
    // The roof's height depends on the tower's width: 1.1 times tw is added above th.
    void Tower(double cx, double tw, double th, Rgb wall, Rgb roof) {
        c.FillRect(int(cx - tw / 2), int(base - th), int(tw), int(th), wall);
        c.Polygon({{cx - tw / 2 - 2, base - th}, {cx, base - th - tw * 1.1}, {cx + tw / 2 + 2, base - th}}, roof);
        c.FillRect(int(cx - 1), int(base - th * 0.7), 2, 3, RGB(250, 230, 120));
    }
    // th is the height of the cloth; the pole adds 4 pixels whatever the scale, with a pennant in
    // a lighter shade of the tent's colour.
    void Tent(double cx, double tw, double th, Rgb col) {
        c.Polygon({{cx - tw / 2, base}, {cx, base - th}, {cx + tw / 2, base}}, col);
        c.Polygon({{cx - tw * 0.1, base}, {cx, base - th * 0.45}, {cx + tw * 0.1, base}}, RGB(40, 30, 20));
        c.FillRect(int(cx), int(base - th - 4), 1, 4, RGB(120, 80, 40));
        c.Polygon({{cx + 1, base - th - 4}, {cx + 5, base - th - 3}, {cx + 1, base - th - 2}}, Lighter(col, 0.3));
    }
    // The six leaf balls are centred between 1.0 and 1.4 times size above the ground and have a
    // radius of 0.38, so a tree can reach almost 1.8 times its size.
    void Tree(double cx, double size, Rgb leaf) {
        c.ThickLine(cx, base, cx, base - size * 0.9, std::max(1.0, size * 0.12), RGB(110, 74, 40));
        for (int i = 0; i < 6; ++i)
            c.Ball(cx + (Hash01(h, i, 11) - 0.5) * size * 0.9, base - size * (1.0 + 0.4 * Hash01(h, i, 12)),
                   size * 0.38, leaf);
    }
    // The higher branch ends at 1.6 times size, above the trunk's top at 1.2.
    void DeadTree(double cx, double size) {
        c.ThickLine(cx, base, cx, base - size * 1.2, std::max(1.0, size * 0.1), RGB(60, 50, 46));
        c.ThickLine(cx, base - size * 0.7, cx - size * 0.6, base - size * 1.4, 1, RGB(60, 50, 46));
        c.ThickLine(cx, base - size * 0.9, cx + size * 0.5, base - size * 1.6, 1, RGB(60, 50, 46));
    }
    // Centred 0.8 of its radius above the ground, so a fifth of the radius sinks below the line
    // and the rock looks settled.
    void Rock(double cx, double r, Rgb col) { c.Ball(cx, base - r * 0.8, r, col); }
    // Takes its own cy, unlike the pieces that stand on base. The inner ellipse is smaller by 1.5
    // and 1 pixels, leaving a dark shore whose width does not grow with the pond.
    void Pond(double cx, double cy, double rx, double ry, Rgb water) {
        c.Ellipse(cx, cy, rx, ry, Darker(water, 0.3));
        c.Ellipse(cx, cy, rx - 1.5, ry - 1, water);
        c.Ellipse(cx - rx * 0.3, cy - ry * 0.3, rx * 0.25, 1, Lighter(water, 0.5));
    }
    // hw is half the width. The top slopes from full height on the left to 0.85 on the right, so
    // it does not look like a plain block.
    void Hill(double cx, double hw, double hh, Rgb col) {
        c.Polygon({{cx - hw, base}, {cx - hw * 0.3, base - hh}, {cx + hw * 0.4, base - hh * 0.85}, {cx + hw, base}},
                  col);
    }
    // The ellipse reaches 0.05 of r below the ground line (0.8 up against 0.85 high), so the
    // opening meets the ground without a gap.
    void CaveMouth(double cx, double r, Rgb inside) { c.Ellipse(cx, base - r * 0.8, r, r * 0.85, inside); }
    // Measured downwards from top, not up from the ground, so that a caller can make it end at a
    // chosen height.
    void Bolt(double cx, double top, double len) {
        c.Polygon({{cx + 2, top},
                   {cx - 3, top + len * 0.55},
                   {cx, top + len * 0.55},
                   {cx - 2, top + len},
                   {cx + 4, top + len * 0.4},
                   {cx + 1, top + len * 0.4}},
                  RGB(255, 250, 150));
    }
};

void Building(Canvas& c, const std::string& d, u32 h) {
    const double w = c.w(), ht = c.h(), cx = w / 2;
    // The ground line is 4 pixels above the lower edge of the picture.
    Scene s{c, w, ht, ht - 4.0, h};
    const bool big = w >= 60;
    // The shapes are given in units of u, taken from the shorter side: a picture of 120 by 80 has
    // u = 2.
    const double u = std::min(w, ht) / 40.0;  // 1 for a one-cell picture
    const Rgb stone = RGB(176, 170, 160), timber = RGB(170, 130, 80);
    const Rgb roof = MaterialColour(d, Mix(RGB(170, 60, 40), RGB(60, 90, 170), Hash01(h, 1)));
    if (Has(d, {"ruin"})) {
        // The chain takes the first match, so "ruined tower" is drawn as a ruin and does not reach
        // the tower branch. A branch added below cannot catch texts that an earlier one accepts.
        c.FillRect(int(cx - 14 * u), int(s.base - 22 * u), int(5 * u), int(22 * u), stone);
        c.FillRect(int(cx + 8 * u), int(s.base - 16 * u), int(5 * u), int(16 * u), stone);
        c.Ring(cx - 3 * u, s.base - 20 * u, 9 * u, 3 * u, stone);
        for (int y = 0; y < c.h(); ++y)
            for (int x = 0; x < c.w(); ++x)
                if (y > s.base - 20 * u || x > cx + 2 * u) c.Tint(x, y, stone);
        for (int i = 0; i < 5; ++i) s.Rock(cx - 10 * u + i * 5 * u, 2 * u, RGB(150, 146, 136));
        for (int i = 0; i < 6; ++i) c.Disc(cx - 14 * u + i * 6 * u, s.base - 3 * u, 1.5 * u, RGB(80, 140, 60));
    } else if (Has(d, {"stable"})) {
        s.House(cx - 8 * u, 26 * u, 14 * u, timber, RGB(150, 100, 50));
        // A horse beside the house: this body, a slanted neck and four legs one pixel wide,
        // followed by a heap of straw.
        c.Ellipse(cx + 16 * u, s.base - 9 * u, 6 * u, 3.5 * u, RGB(140, 96, 56));
        c.ThickLine(cx + 21 * u, s.base - 10 * u, cx + 24 * u, s.base - 15 * u, 1.5 * u, RGB(140, 96, 56));
        for (int k = 0; k < 4; ++k)
            c.FillRect(int(cx + 12 * u + k * 2.5 * u), int(s.base - 7 * u), 1, int(7 * u), RGB(110, 70, 40));
        c.Ellipse(cx + 6 * u, s.base - 3 * u, 4 * u, 2.5 * u, RGB(220, 200, 90));
    } else if (Has(d, {"cairn", "sage"})) {
        // Stones from the ground up, with half widths of 8, 6.5, 5 and 3.5 units, each a little
        // lighter than the one below.
        for (int i = 0; i < 4; ++i)
            c.Ellipse(cx, s.base - 3 * u - i * 4 * u, (8 - i * 1.5) * u, 2.5 * u,
                      Scale(RGB(150, 146, 140), 0.9 + 0.05 * i));
        c.Ellipse(cx + 10 * u, s.base - 6 * u, 2.5 * u, 6 * u, RGB(100, 80, 120));
        c.Disc(cx + 10 * u, s.base - 13 * u, 2 * u, RGB(100, 80, 120));
        c.Disc(cx + 14 * u, s.base - 9 * u, 1.5 * u, RGB(255, 220, 100));
    } else if (Has(d, {"well", "fountain"})) {
        const bool fountain = Has(d, {"fountain"});
        c.Ellipse(cx, s.base - 5 * u, 13 * u, 5 * u, fountain ? RGB(235, 235, 240) : RGB(150, 150, 150));
        // Wells and fountains share basin and water; what stands above them is decided afterwards.
        // "Glow" or "pale" in the text gives lighter water.
        s.Pond(cx, s.base - 6 * u, 10 * u, 3 * u, Has(d, {"glow", "pale"}) ? RGB(140, 210, 250) : RGB(80, 140, 230));
        if (fountain) {
            c.FillRect(int(cx - 1.5 * u), int(s.base - 20 * u), int(3 * u), int(14 * u), RGB(235, 235, 240));
            c.Disc(cx, s.base - 21 * u, 3 * u, RGB(235, 235, 240));
            // k takes the values -1 and 1, giving a jet to each side. The same loop is used below
            // for pairs of trees and tusks.
            for (int k = -1; k <= 1; k += 2)
                c.ThickLine(cx, s.base - 22 * u, cx + k * 8 * u, s.base - 8 * u, 0.6, RGB(150, 200, 250));
            if (Has(d, {"clover"})) c.Disc(cx, s.base - 14 * u, 1.5 * u, RGB(60, 170, 70));
        } else {
            c.ThickLine(cx - 10 * u, s.base - 6 * u, cx - 10 * u, s.base - 22 * u, u, RGB(120, 80, 40));
            c.ThickLine(cx + 10 * u, s.base - 6 * u, cx + 10 * u, s.base - 22 * u, u, RGB(120, 80, 40));
            c.Polygon({{cx - 14 * u, s.base - 20 * u}, {cx, s.base - 30 * u}, {cx + 14 * u, s.base - 20 * u}}, roof);
        }
    } else if (Has(d, {"signpost", "crossroads"})) {
        c.FillRect(int(cx - u), int(s.base - 28 * u), int(2 * u + 1), int(28 * u), RGB(130, 90, 50));
        for (int k = 0; k < 3; ++k) {
            // The boards hang 25, 19 and 13 units above the ground and point right, left and
            // right.
            const double y = s.base - (25 - k * 6) * u, dir = k % 2 ? -1 : 1;
            c.Polygon({{cx, y},
                       {cx + dir * 10 * u, y},
                       {cx + dir * 13 * u, y + 2 * u},
                       {cx + dir * 10 * u, y + 4 * u},
                       {cx, y + 4 * u}},
                      RGB(190, 150, 100));
        }
    } else if (Has(d, {"sword"}) && Has(d, {"stone"})) {
        c.Polygon(
            {{cx - 7 * u, s.base}, {cx - 5 * u, s.base - 18 * u}, {cx + 5 * u, s.base - 20 * u}, {cx + 7 * u, s.base}},
            RGB(150, 150, 160));
        // This branch asks for both words, so a sword without a stone, or a stone without a sword,
        // goes on to later tests.
        c.ThickLine(cx, s.base - 18 * u, cx, s.base - 32 * u, u, RGB(220, 224, 234));
        c.ThickLine(cx - 4 * u, s.base - 27 * u, cx + 4 * u, s.base - 27 * u, u * 0.8, RGB(236, 196, 60));
    } else if (Has(d, {"orrery", "armillary"})) {
        c.Ellipse(cx, s.base - 4 * u, 24 * u, 5 * u, stone);
        c.Ring(cx, s.base - 22 * u, 14 * u, 1.6 * u, RGB(200, 160, 70));
        c.Ring(cx, s.base - 22 * u, 9 * u, 1.4 * u, RGB(220, 180, 80));
        c.Disc(cx, s.base - 22 * u, 3.5 * u, RGB(250, 210, 90));
        c.Disc(cx + 12 * u, s.base - 28 * u, 2 * u, RGB(90, 140, 230));
        c.ThickLine(cx, s.base - 8 * u, cx, s.base - 18 * u, u, RGB(200, 160, 70));
    } else if (Has(d, {"chapel", "church", "barracks", "shrine", "sanctuary"})) {
        const bool barracks = Has(d, {"barracks"});
        // Barracks are wider and lower than the holy buildings, 44 by 14 units against 30 by 16,
        // and always have timber walls. "White" changes the walls only for the others.
        s.House(cx - 4 * u, (barracks ? 44 : 30) * u, (barracks ? 14 : 16) * u,
                barracks            ? timber
                : Has(d, {"white"}) ? RGB(236, 232, 224)
                                    : stone,
                roof);
        if (!barracks) s.Tower(cx + 14 * u, 7 * u, 24 * u, stone, roof);
        // Four spears stand to the right of the barracks, at 16, 19, 22 and 25 units from the
        // middle, where other buildings of this group have their tower.
        if (barracks)
            for (int k = 0; k < 4; ++k)
                c.ThickLine(cx + (16 + k * 3) * u, s.base, cx + (17 + k * 3) * u, s.base - 20 * u, 0.6,
                            RGB(200, 200, 210));
        if (Has(d, {"golden", "light", "shining"})) c.Ring(cx - 4 * u, s.base - 26 * u, 6 * u, 1.2, RGB(255, 230, 120));
    } else if (Has(d, {"tent", "camp"})) {
        const Rgb cols[3] = {roof, RGB(220, 200, 90), RGB(60, 130, 200)};
        // Ragged camps get one drab cloth instead of the three colours, and a cart of a box on two
        // wheels.
        const bool ragged = Has(d, {"ragged", "brigand"});
        for (int k = 0; k < (big ? 3 : 1); ++k)
            s.Tent(cx + (k - 1) * 20 * u, 18 * u, 18 * u, ragged ? RGB(130, 110, 80) : cols[k]);
        c.Polygon({{cx - 2 * u, s.base}, {cx, s.base - 5 * u}, {cx + 2 * u, s.base}}, RGB(250, 140, 30));
        if (ragged) {
            c.FillRect(int(cx + 16 * u), int(s.base - 8 * u), int(12 * u), int(5 * u), RGB(140, 96, 52));
            c.Disc(cx + 18 * u, s.base - 2 * u, 2 * u, RGB(80, 60, 40));
            c.Disc(cx + 26 * u, s.base - 2 * u, 2 * u, RGB(80, 60, 40));
        }
    } else if (Has(d, {"oak"}) && Has(d, {"shield"})) {
        s.Tree(cx, 24 * u, RGB(50, 130, 50));
        // The shields hang at 13.5 and 4.5 units to both sides of the trunk, alternating between
        // 22 and 28 units of height and between blue and red.
        for (int k = 0; k < 4; ++k)
            c.Disc(cx + (k - 1.5) * 9 * u, s.base - (22 + (k % 2) * 6) * u, 3 * u,
                   k % 2 ? RGB(200, 50, 40) : RGB(60, 90, 200));
    } else if (Has(d, {"wallow", "mud"})) {
        s.Pond(cx, s.base - 8 * u, 24 * u, 8 * u, RGB(110, 80, 50));
        for (int i = 0; i < 4; ++i) c.Ball(cx + 22 * u - i * 4 * u, s.base - 14 * u - i * u, 4 * u, RGB(60, 110, 50));
    } else if (Has(d, {"cliff", "ledge"}) && !Has(d, {"quarry"})) {
        // The test leaves out quarries, so a quarry cut in a cliff reaches the mining branch
        // further down. The foot of the cliff follows the picture's width, while its upper edge
        // follows u.
        c.Polygon({{4, s.base}, {cx - 20 * u, s.base - 34 * u}, {cx + 24 * u, s.base - 30 * u}, {w - 4, s.base}},
                  RGB(200, 196, 186));
        s.Pond(cx, s.base - 2 * u, 30 * u, 3 * u, RGB(60, 110, 200));
        for (int i = 0; i < 4; ++i)
            c.Line(cx - 12 * u + i * 8 * u, s.base - 38 * u - (i % 2) * 4 * u, cx - 9 * u + i * 8 * u,
                   s.base - 36 * u - (i % 2) * 4 * u, RGB(240, 240, 240));
    } else if (Has(d, {"spire", "nest"})) {
        // Counted in pixels from the upper edge, so the spire stretches with the picture's height
        // while its width and the nest follow u.
        const double top = 10;
        c.Polygon({{cx - 12 * u, s.base}, {cx - 5 * u, top + 2}, {cx + 5 * u, top}, {cx + 12 * u, s.base}},
                  RGB(140, 130, 120));
        c.Ellipse(cx, top, 10 * u, 3.5 * u, RGB(150, 110, 60));
        c.Disc(cx - 2 * u, top - 3 * u, 2 * u, RGB(240, 236, 220));
    } else if (Has(d, {"dead", "feathers"})) {
        s.DeadTree(cx, 26 * u);
        // Dark specks scattered 20 to 36 units above the ground, around the branches. The hash
        // makes them fall in the same places each time.
        for (int i = 0; i < 6; ++i)
            c.Disc(cx + (Hash01(h, i, 3) - 0.5) * 30 * u, s.base - (20 + Hash01(h, i, 4) * 16) * u, 1.2 * u,
                   RGB(30, 26, 34));
        c.Ellipse(cx - 12 * u, s.base - 2 * u, 4 * u, 1.5 * u, RGB(230, 226, 210));
    } else if (Has(d, {"hollow"}) || (Has(d, {"cave", "mouth"}) && !Has(d, {"mine"}))) {
        const bool snowy = Has(d, {"snow"});
        // Mines are kept out of the test by "cave" and "mouth", so a "mine mouth" is left for the
        // mining branch. "Hollow" has no such exception.
        s.Hill(cx, 30 * u, 34 * u, snowy ? RGB(220, 230, 240) : RGB(120, 110, 100));
        s.CaveMouth(cx, 11 * u, RGB(24, 20, 28));
        if (Has(d, {"violet", "mist"})) c.Ellipse(cx, s.base - 4 * u, 14 * u, 3 * u, RGB(170, 110, 220));
        if (Has(d, {"tusk"}))
            for (int k = -1; k <= 1; k += 2)
                c.ThickLine(cx + k * 12 * u, s.base, cx + k * 6 * u, s.base - 20 * u, 1.5 * u, RGB(245, 240, 225));
    } else if (Has(d, {"ring"}) && Has(d, {"boulder", "stone"})) {
        for (int i = 0; i < 6; ++i) {
            // Six stones 60 degrees apart on a flattened circle, 22 units wide each way and 7
            // high, which reads as a ring seen at a slant. The stone at i = 1 is 11 units right
            // and about 6 units down.
            const double a = i * 3.14159 / 3;
            c.Ball(cx + std::cos(a) * 22 * u, s.base - 12 * u + std::sin(a) * 7 * u, 5 * u, RGB(140, 134, 126));
        }
        if (Has(d, {"face"})) c.Disc(cx, s.base - 12 * u, 1.5 * u, RGB(30, 30, 30));
    } else if (Has(d, {"lightning", "altar"})) {
        c.FillRect(int(cx - 10 * u), int(s.base - 8 * u), int(20 * u), int(8 * u), stone);
        c.FillRect(int(cx - 12 * u), int(s.base - 10 * u), int(24 * u), int(3 * u), Lighter(stone, 0.2));
        // The bolt begins 44 units above the ground and is 33 long, so it ends 11 above, one unit
        // over the slab's top at 10.
        s.Bolt(cx, s.base - 44 * u, 33 * u);
    } else if (Has(d, {"thorn", "briar"})) {
        for (int i = 0; i < 7; ++i)
            c.Ball(cx + (Hash01(h, i) - 0.5) * 40 * u, s.base - (6 + Hash01(h, i, 1) * 12) * u, 7 * u,
                   RGB(60, 100, 40));
        // Yellow specks over the bushes. Their hash arguments 5 and 6 differ from those of the
        // bushes, so they do not simply sit at the bush centres.
        for (int i = 0; i < 10; ++i)
            c.Put(int(cx + (Hash01(h, i, 5) - 0.5) * 40 * u), int(s.base - (4 + Hash01(h, i, 6) * 16) * u),
                  RGB(240, 220, 60));
    } else if (Has(d, {"sawmill"})) {
        s.House(cx - 6 * u, 28 * u, 16 * u, timber, RGB(120, 80, 40));
        c.Ring(cx + 18 * u, s.base - 10 * u, 9 * u, 2 * u, RGB(120, 80, 40));
        for (int k = 0; k < 3; ++k)
            c.ThickLine(cx - 26 * u, s.base - (2 + k * 3) * u, cx - 14 * u, s.base - (2 + k * 3) * u, 1.4 * u,
                        RGB(150, 100, 56));
        // Painted after the wheel, so the water covers its lowest part and the wheel seems to dip
        // into it.
        s.Pond(cx + 18 * u, s.base - 2 * u, 10 * u, 2 * u, RGB(80, 140, 230));
    } else if (Has(d, {"windmill"})) {
        c.Polygon(
            {{cx - 7 * u, s.base}, {cx - 4 * u, s.base - 24 * u}, {cx + 4 * u, s.base - 24 * u}, {cx + 7 * u, s.base}},
            stone);
        for (int i = 0; i < 4; ++i) {
            // Sails a quarter turn apart (1.5708 radians), started at 0.6 so that the cross stands
            // tilted. They are shorter vertically, 14 units against 16.
            const double a = 0.6 + i * 1.5708;
            c.ThickLine(cx, s.base - 24 * u, cx + std::cos(a) * 16 * u, s.base - 24 * u + std::sin(a) * 14 * u, u,
                        RGB(230, 220, 200));
        }
    } else if (Has(d, {"mine", "quarry", "pit", "shaft"})) {
        // All kinds of diggings share this hill, and the tests below choose what is set into it. A
        // white quarry passes over the heap of rocks and goes on to the later tests.
        s.Hill(cx, 34 * u, 36 * u, Has(d, {"white"}) ? RGB(220, 216, 206) : RGB(130, 120, 110));
        if (Has(d, {"quarry"}) && !Has(d, {"white"})) {
            for (int i = 0; i < 5; ++i) s.Rock(cx - 20 * u + i * 10 * u, 4 * u, RGB(160, 156, 150));
        } else if (Has(d, {"resin"})) {
            s.Pond(cx, s.base - 6 * u, 16 * u, 5 * u, RGB(240, 150, 40));
            for (int k = -1; k <= 1; k += 2) s.Tree(cx + k * 24 * u, 14 * u, RGB(40, 110, 50));
        } else if (Has(d, {"grave"})) {
            c.Ellipse(cx, s.base - 8 * u, 18 * u, 7 * u, RGB(40, 30, 24));
            for (int k = 0; k < 6; ++k)
                c.FillRect(int(cx - 16 * u + k * 6 * u), int(s.base - 26 * u), int(u + 1), int(14 * u),
                           RGB(70, 70, 76));
        } else {
            // The opening is painted first, then the beam and the two posts that frame it.
            c.Ellipse(cx, s.base - 8 * u, 10 * u, 9 * u, RGB(30, 24, 20));
            c.FillRect(int(cx - 11 * u), int(s.base - 18 * u), int(22 * u), int(2 * u), RGB(120, 80, 40));
            c.FillRect(int(cx - 11 * u), int(s.base - 18 * u), int(2 * u), int(18 * u), RGB(120, 80, 40));
            c.FillRect(int(cx + 9 * u), int(s.base - 18 * u), int(2 * u), int(18 * u), RGB(120, 80, 40));
        }
        // These extras are separate tests and not a chain, so a description naming both gold and
        // iron gets coins and ore together.
        if (Has(d, {"gold"})) DrawCoinPile(&c, cx + 20 * u, s.base, 10 * u, int(h));
        if (Has(d, {"iron", "ore"}))
            for (int i = 0; i < 3; ++i) s.Rock(cx + (16 + i * 5) * u, 3 * u, RGB(110, 110, 118));
        if (Has(d, {"crystal"})) DrawResource(&c, 4, cx + 20 * u, s.base - 7 * u, 7 * u);
    } else if (Has(d, {"grove", "silk", "mulberry"})) {
        for (int k = 0; k < 3; ++k) s.Tree(cx - 22 * u + k * 22 * u, 14 * u, RGB(60, 130, 50));
        // The cloth lies in front of the trees, hanging from the thin brown line drawn along its
        // upper edge.
        c.FillRect(int(cx - 10 * u), int(s.base - 16 * u), int(20 * u), int(8 * u), RGB(220, 80, 150));
        c.FillRect(int(cx - 10 * u), int(s.base - 18 * u), int(20 * u), 1, RGB(120, 80, 40));
    } else if (Has(d, {"lagoon", "pier", "pearl"})) {
        s.Pond(cx, s.base - 10 * u, 30 * u, 10 * u, RGB(60, 160, 200));
        c.FillRect(int(cx - 2 * u), int(s.base - 16 * u), int(20 * u), int(3 * u), RGB(150, 110, 60));
        DrawResource(&c, 6, cx - 14 * u, s.base - 8 * u, 5 * u);
    } else if (Has(d, {"tower", "lighthouse", "observatory", "watchtower"})) {
        const Rgb wall = Has(d, {"glass"}) ? RGB(170, 220, 240) : Has(d, {"wooden", "timber"}) ? timber : stone;
        // The limit keeps the walls from rising beyond 12 pixels below the upper edge, since base
        // is ht - 4, and leaves that space for the roof. At ht = 40 the walls are 24 high instead
        // of 36.
        s.Tower(cx, 12 * u, std::min(ht - 16.0, 36 * u), wall, roof);
        if (Has(d, {"spark"})) s.Bolt(cx + 6 * u, 1, 10 * u);
    } else if (Has(d, {"obelisk", "statue", "monument", "standing"})) {
        c.Polygon({{cx - 6 * u, s.base},
                   {cx - 3 * u, s.base - 30 * u},
                   {cx, s.base - 34 * u},
                   {cx + 3 * u, s.base - 30 * u},
                   {cx + 6 * u, s.base}},
                  Has(d, {"black"}) ? RGB(40, 40, 50) : RGB(150, 150, 170));
        // Three marks at 24, 17 and 10 units above the ground, glowing blue if the text says so,
        // else in the roof colour.
        for (int k = 0; k < 3; ++k)
            c.FillRect(int(cx - u), int(s.base - (24 - k * 7) * u), int(2 * u + 1), int(2 * u),
                       Has(d, {"blue"}) ? RGB(110, 180, 255) : roof);
    } else if (Has(d, {"grave", "crypt", "tomb", "cemetery"})) {
        for (int i = 0; i < 3; ++i) {
            // The gravestones stand at a quarter, half and three quarters of the width. They are 5
            // pixels wide, so a disc of radius 2.5 rounds the top.
            const double x = w * (0.25 + i * 0.25);
            c.FillRect(int(x - 2), int(s.base - ht * 0.3), 5, int(ht * 0.3), RGB(150, 150, 150));
            c.Disc(x + 0.5, s.base - ht * 0.3, 2.5, RGB(150, 150, 150));
        }
    } else {
        // The house for descriptions that match nothing above is sized from the picture itself and
        // not from u: 0.6 of the width, and with its roof 0.63 of the height.
        s.House(cx, w * 0.6, ht * 0.35, Has(d, {"stone", "temple", "academy"}) ? stone : timber, roof);
        if (Has(d, {"thatch", "chimney", "hut"})) {
            // The chimney runs from 0.7 to 0.5 of the height above the ground. At this x the roof
            // is about 0.49 high, so the chimney's foot meets the slope.
            c.FillRect(int(cx + w * 0.15), int(s.base - ht * 0.7), 3, int(ht * 0.2), RGB(120, 100, 90));
            c.Disc(cx + w * 0.15 + 2, s.base - ht * 0.78, 2, RGB(200, 200, 210));
        }
    }
    // Shading is applied before the outline, so that the ink is laid over the shaded colours.
    c.EdgeShade(0.15);
    c.Outline(kInk);
}

void Scenery(Canvas& c, const std::string& d, u32 h) {
    // Sizes here are mostly fractions of width and height, so a piece stretches to fill whatever
    // box its data row asks for. The ground line is 2 pixels above the lower edge.
    const double w = c.w(), ht = c.h(), cx = w / 2, base = ht - 2;
    if (Has(d, {"pine", "fir", "spruce", "conifer"})) {
        c.FillRect(int(cx - 1), int(base - ht * 0.2), 3, int(ht * 0.2), RGB(100, 70, 40));
        // Three tiers with half widths of 0.42, 0.32 and 0.22 of the width. Each begins 0.25 of
        // the height above the last but is 0.35 high, so it overlaps the tier beneath by 0.1.
        for (int i = 0; i < 3; ++i)
            c.Polygon({{cx - w * (0.42 - i * 0.1), base - ht * (0.15 + i * 0.25)},
                       {cx, base - ht * (0.5 + i * 0.25)},
                       {cx + w * (0.42 - i * 0.1), base - ht * (0.15 + i * 0.25)}},
                      Has(d, {"snow"}) ? RGB(220, 230, 240) : Scale(RGB(40, 110, 50), 0.9 + i * 0.1));
    } else if (Has(d, {"palm"})) {
        c.ThickLine(cx, base, cx + w * 0.1, ht * 0.3, 1.5, RGB(150, 110, 60));
        // Five fronds fan out 1.3 radians apart from the top of the trunk. The added tenth of the
        // height lowers each tip, which makes them droop.
        for (int i = 0; i < 5; ++i)
            c.ThickLine(cx + w * 0.1, ht * 0.3, cx + w * 0.1 + std::cos(i * 1.3 + 3.6) * w * 0.4,
                        ht * 0.3 + std::sin(i * 1.3 + 3.6) * ht * 0.2 + ht * 0.1, 1.2, RGB(60, 150, 50));
    } else if (Has(d, {"log", "stump"})) {
        // Tested before the trees, whose stem "wood" would also accept a "wooden log".
        c.ThickLine(cx - w * 0.35, base - ht * 0.3, cx + w * 0.35, base - ht * 0.3, std::min(w, ht) * 0.2,
                    RGB(130, 86, 46));
        c.Disc(cx + w * 0.35, base - ht * 0.3, std::min(w, ht) * 0.2, RGB(200, 160, 110));
    } else if (Has(d, {"tree", "oak", "forest", "grove", "wood", "birch"})) {
        const bool dead = Has(d, {"dead", "bare", "withered"});
        c.ThickLine(cx, base, cx, base - ht * 0.45, std::max(1.0, w * 0.06),
                    Has(d, {"birch"}) ? RGB(230, 230, 220) : RGB(110, 74, 40));
        // A dead tree has the trunk and two bare branches. Others get six leaf balls, centred
        // between half and 0.8 of the height, orange for "autumn" and green otherwise.
        if (dead) {
            c.ThickLine(cx, base - ht * 0.4, cx - w * 0.3, base - ht * 0.75, 1, RGB(110, 74, 40));
            c.ThickLine(cx, base - ht * 0.45, cx + w * 0.25, base - ht * 0.85, 1, RGB(110, 74, 40));
        } else {
            const Rgb leaf = Has(d, {"autumn"}) ? RGB(210, 120, 40) : RGB(50, 130, 50);
            for (int i = 0; i < 6; ++i)
                c.Ball(cx + (Hash01(h, i) - 0.5) * w * 0.45, base - ht * (0.5 + 0.3 * Hash01(h, i, 1)),
                       std::min(w, ht) * 0.22, leaf);
        }
    } else if (Has(d, {"mountain", "peak", "volcano"})) {
        c.Polygon({{1, base}, {cx - w * 0.05, ht * 0.05}, {w - 1, base}}, RGB(130, 120, 110));
        // The shaded side shares the peak and the right foot with the full mountain and is painted
        // over it.
        c.Polygon({{cx - w * 0.05, ht * 0.05}, {w - 1, base}, {cx + w * 0.1, base}}, RGB(100, 92, 86));
        // One cap serves both words; a volcano that also has snow gets the orange one.
        if (Has(d, {"volcano", "snow"}))
            c.Polygon({{cx - w * 0.14, ht * 0.3}, {cx - w * 0.05, ht * 0.05}, {cx + w * 0.07, ht * 0.28}},
                      Has(d, {"volcano"}) ? RGB(240, 110, 30) : RGB(240, 240, 250));
        for (int k = 0; k < 3; ++k)
            c.Line(cx - w * (0.25 - k * 0.12), base - ht * (0.25 + 0.1 * k), cx - w * (0.12 - k * 0.1),
                   base - ht * (0.45 + 0.1 * k), RGB(90, 84, 78));
        // The shortened stem finds "smoke", "smoking" and "smoky" alike.
        if (Has(d, {"smok"})) {
            c.Disc(cx - w * 0.02, ht * 0.03 + 2, 3, RGB(170, 170, 170));
            c.Disc(cx + w * 0.05, 2, 2.5, RGB(200, 200, 200));
        }
    } else if (Has(d, {"lake", "pond", "puddle", "pool", "bog"})) {
        // Tar is tested before bog, and anything else is blue.
        const Rgb water = Has(d, {"tar"}) ? RGB(30, 26, 30) : Has(d, {"bog"}) ? RGB(70, 90, 60) : RGB(60, 110, 200);
        // Flat water on the map fills its cells' diamonds; an obstacle's pool lies in its box.
        const bool flat = Has(d, {"flat"});
        const double cy = flat || ht <= 30 ? ht / 2.0 : ht * 0.6;
        // Limiting the height by the width keeps a pool from looking upright in a tall box: at 64
        // by 64 the radius is 16, not 25.6. The inner radius is a little smaller and leaves the
        // dark shore.
        const double ry = flat ? ht * 0.44 : std::min(ht * 0.4, w * 0.25),
                     ry_in = flat ? ht * 0.4 : std::min(ht * 0.36, w * 0.22);
        c.Ellipse(cx, cy, w * 0.45, ry, Darker(water, 0.3));
        c.Ellipse(cx, cy, w * 0.42, ry_in, water);
        c.Ellipse(cx - w * 0.1, cy - ht * 0.08, w * 0.15, std::max(1.0, ht * 0.05), Lighter(water, 0.45));
        // Lily pads, reeds and bubbles are added independently, so one pool can have all three.
        if (Has(d, {"lily"}))
            for (int i = 0; i < 3; ++i) c.Ellipse(cx + (i - 1) * w * 0.2, cy + (i % 2) * 2, 2.5, 1.5, RGB(70, 160, 60));
        if (Has(d, {"reed"}))
            for (int i = 0; i < 5; ++i)
                c.ThickLine(cx + w * 0.3 + i, cy, cx + w * 0.3 + i, cy - 6 - (i % 2) * 3, 0.5, RGB(110, 140, 60));
        if (Has(d, {"bubbl"})) c.Ring(cx + w * 0.1, cy, 2, 0.8, RGB(90, 80, 90));
    } else if (Has(d, {"flower", "bush", "shrub", "reed"})) {
        // "Reed" gets here only when no water word matched; in a pool the reeds are drawn by the
        // branch above.
        for (int i = 0; i < 5; ++i)
            c.Ball(cx + (Hash01(h, i) - 0.5) * w * 0.6, base - ht * 0.25 - Hash01(h, i, 1) * ht * 0.2,
                   std::min(w, ht) * 0.2, RGB(60, 140, 50));
        if (Has(d, {"flower"}))
            for (int i = 0; i < 6; ++i)
                c.Disc(cx + (Hash01(h, i, 7) - 0.5) * w * 0.6, base - ht * 0.3 - Hash01(h, i, 8) * ht * 0.25, 1.2,
                       i % 2 ? RGB(250, 80, 120) : RGB(250, 240, 90));
    } else if (Has(d, {"cactus"})) {
        c.ThickLine(cx, base, cx, ht * 0.15, std::max(1.5, w * 0.1), RGB(70, 150, 70));
        // The arm is an upright piece and a crossbar that joins it to the trunk at 0.55 of the
        // height.
        c.ThickLine(cx - w * 0.25, ht * 0.35, cx - w * 0.25, ht * 0.55, std::max(1.0, w * 0.06), RGB(70, 150, 70));
        c.ThickLine(cx - w * 0.25, ht * 0.55, cx, ht * 0.55, std::max(1.0, w * 0.06), RGB(70, 150, 70));
    } else if (Has(d, {"crater", "hole", "pit"})) {
        c.Ellipse(cx, ht / 2.0, w * 0.45, ht * 0.35, RGB(90, 80, 70));
        // The dark hole sits one pixel lower than the rim, so more of the far wall shows than of
        // the near one.
        c.Ellipse(cx, ht / 2.0 + 1, w * 0.32, ht * 0.22, RGB(40, 34, 30));
    } else if (Has(d, {"hill"})) {
        // The ellipse is centred on the ground line, so its upper half forms the hill.
        c.Ellipse(cx, base, w * 0.48, ht * 0.55, RGB(90, 150, 60));
        c.Ellipse(cx - w * 0.12, base - ht * 0.3, w * 0.2, ht * 0.12, RGB(120, 180, 80));
    } else if (Has(d, {"standing", "menhir"})) {
        c.Polygon({{cx - w * 0.32, base},
                   {cx - w * 0.28, base - ht * 0.75},
                   {cx - w * 0.1, base - ht * 0.8},
                   {cx - w * 0.06, base}},
                  RGB(140, 140, 150));
        c.Polygon({{cx + w * 0.06, base},
                   {cx + w * 0.1, base - ht * 0.6},
                   {cx + w * 0.28, base - ht * 0.62},
                   {cx + w * 0.32, base}},
                  RGB(130, 130, 140));
        if (Has(d, {"moss"})) {
            c.Ellipse(cx - w * 0.2, base - ht * 0.2, w * 0.08, ht * 0.06, RGB(80, 140, 60));
            c.Ellipse(cx + w * 0.2, base - ht * 0.35, w * 0.07, ht * 0.05, RGB(80, 140, 60));
        }
    } else if (Has(d, {"skull", "bone", "skeleton"})) {
        // The skull comes first, then the eye sockets on it, then a long bone across the lower
        // part. The half pixel added to the sockets keeps them visible in small pictures.
        c.Disc(cx, base - ht * 0.35, std::min(w, ht) * 0.28, RGB(230, 226, 210));
        c.Disc(cx - w * 0.1, base - ht * 0.38, std::min(w, ht) * 0.07 + 0.5, kInk);
        c.Disc(cx + w * 0.1, base - ht * 0.38, std::min(w, ht) * 0.07 + 0.5, kInk);
        c.ThickLine(cx - w * 0.4, base - 1, cx + w * 0.4, base - ht * 0.15, 1, RGB(230, 226, 210));
    } else if (Has(d, {"ruin", "pillar", "column", "wall"})) {
        // A taller and a shorter remnant, 0.6 and 0.35 of the height, standing on a strip of
        // rubble.
        c.FillRect(int(cx - w * 0.35), int(base - ht * 0.6), int(w * 0.18), int(ht * 0.6), RGB(180, 176, 166));
        c.FillRect(int(cx + w * 0.1), int(base - ht * 0.35), int(w * 0.18), int(ht * 0.35), RGB(180, 176, 166));
        c.FillRect(int(cx - w * 0.45), int(base - 2), int(w * 0.9), 2, RGB(150, 146, 136));
    } else if (Has(d, {"mushroom", "toadstool"})) {
        c.FillRect(int(cx - 1), int(base - ht * 0.4), 3, int(ht * 0.4), RGB(240, 230, 210));
        c.Ellipse(cx, base - ht * 0.45, w * 0.35, ht * 0.2, RGB(210, 50, 40));
    } else {  // rocks and boulders
        // Also the picture for any description not matched above. Two to four rocks are drawn,
        // each smaller by 0.15 of the first one's size, so the later ones lie in front without
        // hiding it.
        const int n = 2 + int(Hash(h, 9) % 3);
        for (int i = 0; i < n; ++i)
            c.Ball(cx + (Hash01(h, i) - 0.5) * w * 0.5, base - ht * 0.3 - Hash01(h, i, 1) * ht * 0.15,
                   std::min(w * 0.3, ht * 0.4) * (1 - i * 0.15),
                   Has(d, {"snow", "ice"})        ? RGB(220, 230, 240)
                   : Has(d, {"lava", "obsidian"}) ? RGB(60, 50, 50)
                                                  : RGB(140, 134, 126));
    }
    c.Outline(kInk);
}

}  // namespace

// Draws each requested picture and adds it to the bank under its own index. An unknown kind still
// gets a picture, so a misspelt kind is not reported; the function returns true in all cases and
// leaves the error text alone.
bool DrawExtras(const std::vector<ExtraSprite>& extras, Bank* bank, std::string* error) {
    (void)error;
    for (const ExtraSprite& e : extras) {
        Canvas c(e.width, e.height);
        const std::string d = Lower(e.description);
        // The index is mixed in so that two rows with the same words still differ. The hash reads
        // the text before lowering, so changing a capital letter changes the picture's random
        // choices although the word tests see no difference.
        const u32 h = TextHash(e.description) ^ u32(e.index);
        const std::string kind = Lower(e.kind);
        // A prefix test: any kind that begins with "portrait" is accepted, while the other kinds
        // have to match exactly. Both ignore case because kind has been lowered.
        if (kind.rfind("portrait", 0) == 0) {
            Portrait(c, d, h);
        } else if (kind == "artifact") {
            Artifact(c, d, h);
        } else if (kind == "castle") {
            int faction = FactionOf(d);
            // The faction is looked for by name, then as a digit after "faction", and last from
            // the hash, which gives one of the six numbers 0 to 5.
            if (faction < 0) faction = NumberAfter(d, "faction");
            if (faction < 0) faction = int(h % 6);
            // "Class" is tried before "size". Both a missing number (-1) and a 0 count as not
            // given, leaving 2 as the default; larger values are held at 3 in the DrawCastle call.
            int size = NumberAfter(d, "class");
            if (size < 1) size = NumberAfter(d, "size");
            if (size < 1) size = 2;
            DrawCastle(&c, faction, std::min(3, size), e.width / 2.0, e.height - 2,
                       std::min(e.width / 26.0, e.height / 28.0));
            // Outlined while the canvas holds only the castle, before SeatMapPiece returns the
            // picture that replaces it. Building has already outlined its own drawing by the time
            // it is seated.
            c.Outline(kInk);
            c = SeatMapPiece(c, e.anchorX, e.anchorY, faction, h);
        } else if (kind == "construction") {
            Building(c, d, h);
            // Here -1 stands in the faction's place, since constructions are drawn without a
            // faction.
            c = SeatMapPiece(c, e.anchorX, e.anchorY, -1, h);
        } else if (kind == "scenery" || kind == "obstacle") {
            Scenery(c, d, h);
            // Only scenery is clipped to its footprint; an obstacle keeps all its pixels. The word
            // "flat" is passed on here and also shapes pools in Scenery, so both have to read the
            // same description.
            if (kind == "scenery") ClipToFootprint(&c, e.anchorX, e.anchorY, Has(d, {"flat"}));
        } else {
            // Anything else: a framed picture of its main word.
            c.VGradient(0, 0, e.width, e.height, RGB(90, 100, 140), RGB(40, 44, 70));
            DrawIconShape(&c, "star", RGB(236, 196, 60));
            c.Outline(kInk);
        }
        if (!e.runLength) {
            // Plain pictures show every pixel: give the transparent ones a background.
            Canvas back(e.width, e.height);
            // The finished picture is laid over a gradient and the result takes its place, so this
            // has to happen after all drawing and before the picture is added.
            back.VGradient(0, 0, e.width, e.height, RGB(120, 130, 150), RGB(70, 76, 90));
            back.Blit(c, 0, 0);
            c = back;
        }
        // The last argument is 1 for the four map kinds and 0 for portraits, artifacts and unknown
        // kinds. A new map kind has to be named here as well as in the chain above.
        bank->Add(e.index, c, e.runLength, e.anchorX, e.anchorY,
                  kind == "obstacle" || kind == "scenery" || kind == "construction" || kind == "castle" ? 1 : 0);
    }
    return true;
}

}  // namespace art
