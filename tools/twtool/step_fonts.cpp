// Data step: the three bitmap fonts, rendered from the installed TrueType fonts.
#include <cstdio>

#include "tools/lib/font_renderer.h"
#include "tools/twtool/command.h"
#include "tools/twtool/data_step.h"

namespace {

bool BuildFonts(const twtool::BuildContext& context) {
    for (const tools::GameFontFile& f : tools::kGameFonts) {
        const tools::FontRenderSpec spec = tools::GameFontSpec(f);
        tools::FontData font;
        std::string error;
        // A font is written only if rendering succeeded, and either call leaves its reason in
        // error. The first failure ends the step; fonts already written stay in the output folder.
        if (!tools::RenderFont(spec, &font, &error) ||
            !tools::WriteFont(font, context.outDir + "/" + f.fileName, &error)) {
            std::fprintf(stderr, "fonts: %s: %s\n", f.fileName, error.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

TWTOOL_DATA_STEP(200, "fonts", BuildFonts);
