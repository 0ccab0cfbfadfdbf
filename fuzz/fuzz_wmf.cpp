// libFuzzer target: the WMF decoder, with the preview's own clip. An input starting with
// "R" is a series of records put into a well-formed file (MetafileBuilder.h); any other is
// the file itself.
#include "fuzz/FuzzCommon.h"
#include "fuzz/MetafileBuilder.h"
#include "pictures/PictureDecoders.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tw::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file = size > 0 && data[0] == 'R' ? tw::fuzz::BuildWmf(data + 1, size - 1)
                                                       : tw::fuzz::Bytes(data, size);
    const tw::LoadedPicture picture = tw::DecodeWmf(file, QSize(90, 90));
    if (picture.ok() && (picture.preview.width() > 90 || picture.preview.height() > 90))
        __builtin_trap();  // the preview must never exceed the clip
    return 0;
}
