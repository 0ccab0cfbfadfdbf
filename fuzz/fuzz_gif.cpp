// libFuzzer target: the GIF decoder on any bytes, with the preview's own clip.
#include "fuzz/FuzzCommon.h"
#include "pictures/PictureDecoders.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tw::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tw::LoadedPicture picture = tw::DecodeGif(tw::fuzz::Bytes(data, size), QSize(90, 90));
    if (picture.ok() && (picture.preview.width() > 90 || picture.preview.height() > 90))
        __builtin_trap();  // the preview must never exceed the clip
    return 0;
}
