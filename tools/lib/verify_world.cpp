/*
 * Loads the built world files with the game's own loader and follows the numbers in their records
 * to the texts and sprites they stand for. VerifyWorldData first gathers text and sprite numbers
 * into two lists, each number paired with a description of the record that holds it. The lists are
 * then held against the language table, the highest text checked at start, and the sprite bank.
 * Only a refused load ends the check early; later findings are added to the report one by one, so
 * a single run can show many.
 */
#include "tools/lib/verify_world.h"

#include <filesystem>
#include <vector>

#include "engine/platform/settings.h"
#include "engine/platform/text_table.h"
#include "engine/util/string.h"
#include "tools/lib/file_bytes.h"
#include "tools/lib/language_writer.h"
#include "tools/lib/sprite_bank_writer.h"
#include "world/artifact.h"
#include "world/avatar.h"
#include "world/castle_type.h"
#include "world/game_core.h"
#include "world/game_database.h"
#include "world/hero_template.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst_template.h"

namespace tools {

namespace {

// A number found in a record, with the wording that names its owner in a failure message, such as
// "artifact 12 picture".
struct Named {
    std::string what;
    int number;
};

String Folder(const std::string& game_dir) {
    std::u16string wide;
    Utf8ToUtf16(game_dir + "/", &wide);
    return String(wide.c_str());
}

}  // namespace

void VerifyWorldData(const std::string& game_dir, const RequiredList&, VerifyReport* report) {
    const String folder = Folder(game_dir);
    GameDatabase db;
    // Everything below walks the loaded records, so a refusal is reported with the loader's reason
    // and nothing more is checked.
    if (!db.LoadFrom(folder)) {
        report->Fail("objects.dat", std::string("the game refuses it: ") + db.LoadError());
        return;
    }

    std::vector<Named> texts, sprites;
    // Zero means the record has no such text and is left out. A negative number is kept, so that
    // the range test below can report it. Sprite numbers get no such filter, as 0 is an ordinary
    // index there.
    auto text = [&](const std::string& what, int n) {
        if (n != 0) texts.push_back({what, n});
    };
    for (const HeroTemplate* h : db.heroPool.templates) {
        const std::string what = "hero template " + std::to_string(h->index);
        text(what + " name", h->nameText);
        sprites.push_back({what + " portrait", h->portrait});
        sprites.push_back({what + " large portrait", h->largePortrait});
    }
    for (const VisCnstTemplate* t : db.visCnstTemplates) {
        // The lists can hold null entries, which have no numbers to follow.
        if (!t) continue;
        const std::string what = "VisCnst template " + std::to_string(t->index);
        text(what + " name", t->nameText);
        text(what + " text 1", t->firstVisitText1);
        text(what + " text 2", t->firstVisitText2);
        text(what + " text 3", t->visitedText);
    }
    for (const OwnCnstTemplate* t : db.ownCnstTemplates) {
        if (!t) continue;
        const std::string what = "OwnCnst template " + std::to_string(t->index);
        text(what + " name", t->nameText);
        text(what + " info", t->infoText);
        // kNoPicture marks a record without a picture; it must not reach the list, where it would
        // be taken for a sprite index.
        if (t->picture != OwnCnstTemplate::kNoPicture) sprites.push_back({what + " picture", t->picture});
    }
    for (const CastleType* t : db.castleTypes) text("castle type " + std::to_string(t->index) + " name", t->nameText);
    for (u32 i = 0; i < db.artifacts.Count(); ++i) {
        const Artifact* a = db.artifacts[i];
        if (!a) continue;
        const std::string what = "artifact " + std::to_string(i);
        text(what + " name", a->nameText);
        text(what + " description", a->descriptionText);
        sprites.push_back({what + " picture", a->picture});
    }
    for (u32 i = 0; i < db.obstacleTypes.Count(); ++i)
        sprites.push_back({"obstacle type " + std::to_string(i) + " sprite", db.obstacleTypes[i].sprite});
    for (u32 i = 0; i < db.avatars.Count(); ++i) {
        const std::string what = "avatar " + std::to_string(i);
        text(what + " name", db.avatars[i]->nameText);
        for (const AvatarPiece& p : db.avatars[i]->pieces) sprites.push_back({what + " piece", p.sprite});
    }

    Settings settings;
    settings.Load(folder);
    TextTable table;
    if (table.Load(folder, settings)) {
        // The range tests come before Get, so it is asked only for numbers within the table: with
        // 500 texts, 499 is looked up, while 500 and -1 fail at once. An empty text counts as
        // missing. When the table does not load, this step is passed over.
        for (const Named& n : texts)
            if (n.number < 0 || static_cast<u32>(n.number) >= table.Count() ||
                table.Get(static_cast<u32>(n.number)).IsEmpty())
                report->Fail("objects.dat", n.what + " names text " + std::to_string(n.number) + ", which has no text");
    }
    // The start refuses a language file only when it lacks one of the texts up to that number.
    for (const Named& n : texts) {
        // This needs no table and runs even when none was loaded. The highest number itself is
        // allowed, and one number can fail both here and above.
        if (n.number > kHighestGameText)
            report->Fail("objects.dat", n.what + " names text " + std::to_string(n.number) +
                                            ", above the highest text the game checks at start (" +
                                            std::to_string(kHighestGameText) + ")");
    }

    std::vector<u8> bank_bytes;
    std::vector<SpriteImage> bank;
    std::string error;
    if (std::filesystem::exists(game_dir + "/game.gfx") && ReadFileBytes(game_dir + "/game.gfx", &bank_bytes, &error) &&
        ReadSpriteBank(bank_bytes, &bank, &error)) {
        // A sprite at most 1 by 1 is a placeholder and counts as no picture; both sides must be
        // that small, so a 1 by 20 line passes. Without a readable bank the sprite numbers are not
        // checked.
        for (const Named& n : sprites)
            if (n.number < 0 || static_cast<size_t>(n.number) >= bank.size() ||
                (bank[static_cast<size_t>(n.number)].width <= 1 && bank[static_cast<size_t>(n.number)].height <= 1))
                report->Fail("objects.dat",
                             n.what + " names sprite " + std::to_string(n.number) + ", which has no picture");
    }
}

}  // namespace tools
