// Holder of the system image-decoding library that start-up requires. Nothing in the game
// decodes images with it; on this platform the library is a built-in stand-in that always loads
// and whose entry does nothing.
#pragma once

class ImageDecoder {
public:
    using Entry = int (*)(void*, void*);

    static ImageDecoder* Create();
    static void Destroy(ImageDecoder* decoder);

    // True when both the library and its entry were found.
    bool Load();
    void Unload();

    bool IsLoaded() const { return module_ != nullptr; }
    Entry GetEntry() const { return entry_; }

private:
    ImageDecoder() = default;
    ~ImageDecoder() { Unload(); }

    const void* module_ = nullptr;
    Entry entry_ = nullptr;
};
