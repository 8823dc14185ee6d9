// The program's static objects that have no header of their own: the three folder paths, the
// application and the options. They are members of the program's one owner of its static
// objects (engine/platform/program_statics.h), which builds them in the order of start-up.
#pragma once

#include "engine/util/string.h"

class Application;
class ImageDecoder;
class Settings;

extern String& TheProgramFolder;  // the shipped data's folder, only ever read, ending in a separator
extern String& TheSaveFolder;     // the user's saved games and screenshots, ending in a separator
extern String& TheMapsFolder;     // TheProgramFolder + "Maps/"
extern Application& TheApplication;
extern Settings& TheSettings;

// Owns the image decoder from start to end.
struct ImageDecoderHolder {
    ImageDecoderHolder();
    ~ImageDecoderHolder();
    ImageDecoderHolder(const ImageDecoderHolder&) = delete;
    ImageDecoderHolder& operator=(const ImageDecoderHolder&) = delete;
    ImageDecoder* decoder;
};
extern ImageDecoderHolder& TheImageDecoder;
