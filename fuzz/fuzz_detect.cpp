// libFuzzer target: format detection and every in-process decoder behind it (JPEG, GIF,
// BMP, ICO, PNG), with the extension and the clip taken from the first bytes; also the
// parser of the picture helper's replies. Metafiles are detected but not decoded here: the
// program reads them in the helper process, and fuzz_wmf and fuzz_emf cover their readers.
#include "fuzz/FuzzCommon.h"
#include "pictures/PictureDecoders.h"
#include "pictures/PictureHelperProtocol.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tw::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    static const char* const kExtensions[] = {"", "wmf", "jpg", "gif", "bmp", "ico", "emf", "txt"};
    const QString extension = QString::fromLatin1(kExtensions[data[0] & 7]);
    const QSize clip(1 + (data[1] & 0x7F), 1 + ((data[0] >> 3) & 0x7F));
    const QByteArray bytes = tw::fuzz::Bytes(data + 2, size - 2);
    tw::LoadedPicture picture;
    if (data[0] >= 0xF8) {
        picture = tw::ParseHelperReply(bytes, clip);
    } else {
        const tw::PictureFormat format = tw::DetectPictureFormat(bytes, extension);
        if (format == tw::PictureFormat::Wmf || format == tw::PictureFormat::Emf)
            return 0;
        picture = tw::DecodePictureInProcess(bytes, extension, clip);
    }
    if (picture.ok() && (picture.preview.width() > clip.width() ||
                         picture.preview.height() > clip.height() || picture.preview.isNull()))
        __builtin_trap();
    if (!picture.ok() && picture.error.isEmpty())
        __builtin_trap();
    return 0;
}
