/*
 * Loads and saves BMP data for TBitmap through the codec. TPicture holds one graphic: it loads
 * only .bmp files, and creates an empty bitmap when Bitmap() is asked for one it does not hold.
 * OnChange fires whenever the held graphic is replaced.
 */
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/Graphics.h"

void TBitmap::LoadFromStream(TStream& stream) {
    // Only the bytes from the current position to the end are read. A negative remainder is
    // treated as zero.
    const int64_t size = stream.Size() - stream.Position();
    std::vector<uint8_t> data(static_cast<std::size_t>(size > 0 ? size : 0));
    // The buffer is shrunk to the count actually read, so a short read does not pass unread bytes
    // to the decoder.
    data.resize(
        static_cast<std::size_t>(stream.Read(data.data(), static_cast<int64_t>(data.size()))));
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!vcl_detail::DecodeBmp(data.data(), data.size(), width, height, pixels)) {
        throw EInvalidGraphic("Bitmap image is not valid");
    }
    // The members are replaced only after decoding succeeds, so a bad image leaves the bitmap
    // unchanged.
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    if (canvas_) {
        // The canvas target is pointed at the new pixel buffer because the old buffer is gone
        // after the assignment. The row stride equals the width.
        canvas_->SetTarget({pixels_.data(), width_, height_, width_});
    }
}

void TBitmap::SaveToStream(TStream& stream) const {
    const std::vector<uint8_t> file = vcl_detail::EncodeBmp(pixels_.data(), width_, height_);
    stream.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
}

void TBitmap::SaveToFile(const std::string& fileName) const {
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& fileName) {
    const std::string ext = ExtractFileExt(fileName);
    // The extension is matched without regard to case, and anything other than ".bmp" is rejected.
    if (!SameText(ext, ".bmp")) {
        throw EInvalidGraphic(Format("Unknown picture file extension (%s)", {ext}));
    }
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(fileName);
    graphic_ = std::move(bitmap);
    if (OnChange) {
        OnChange(this);
    }
}

TBitmap* TPicture::Bitmap() {
    // Any graphic that is not a bitmap, or no graphic at all, is replaced by an empty bitmap.
    auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get());
    if (bitmap == nullptr) {
        graphic_ = std::make_unique<TBitmap>();
        bitmap = static_cast<TBitmap*>(graphic_.get());
        if (OnChange) {
            OnChange(this);
        }
    }
    return bitmap;
}
