/*
 * Hands out a built-in module name and a function that returns 0 in place of a real library. Load
 * looks up the module, then the entry, and stores the two only when both are found, so they are
 * either both set or both null. ImageDecoderHolder ties one decoder's life to its own.
 */
#include "engine/gfx/image_decoder.h"

#include "engine/platform/program_paths.h"

namespace {

// The stand-in library: a module handle to hold and an entry that decodes nothing.
const char kStandInModule[] = "IMGDECMP.DLL";

int DecompressImageIndirect(void*, void*) { return 0; }

const void* LoadLibraryStandIn() { return kStandInModule; }

ImageDecoder::Entry FindEntryStandIn(const void* module, const char* name) {
    (void)name;
    return module != nullptr ? &DecompressImageIndirect : nullptr;
}

}  // namespace

ImageDecoder* ImageDecoder::Create() { return new ImageDecoder(); }

void ImageDecoder::Destroy(ImageDecoder* decoder) { delete decoder; }

bool ImageDecoder::Load() {
    // Dropping the old state first means a failed Load leaves the decoder unloaded.
    Unload();
    const void* module = LoadLibraryStandIn();
    if (module == nullptr) return false;
    Entry entry = FindEntryStandIn(module, "DecompressImageIndirect");
    if (entry == nullptr) return false;  // the stand-in needs no unloading
    module_ = module;
    entry_ = entry;
    return true;
}

void ImageDecoder::Unload() {
    module_ = nullptr;
    entry_ = nullptr;
}

ImageDecoderHolder::ImageDecoderHolder() : decoder(ImageDecoder::Create()) {}
ImageDecoderHolder::~ImageDecoderHolder() { ImageDecoder::Destroy(decoder); }
