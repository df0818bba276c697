/*
 * FrameGrid packs animation frames into one image, and SpriteSet saves each added image into a
 * folder named after the set while it collects one text section per image. Write then emits the
 * ".set" file, holding only the sections added before it was called.
 */
#include "content/generator/SpriteSet.h"

#include <stdexcept>

namespace content {

// Frames are laid out row by row: with 4 columns, frame 5 lands at column 1, row 1. Frames past
// columns*rows are dropped, and each frame draws into a fresh blank cell.
Canvas FrameGrid(int cellW, int cellH, int columns, int rows, int frames, const FrameFn& draw) {
    Canvas grid(cellW * columns, cellH * rows);
    for (int f = 0; f < frames && f < columns * rows; ++f) {
        Canvas cell(cellW, cellH);
        draw(cell, f);
        grid.Draw(cell, (f % columns) * cellW, (f / columns) * cellH);
    }
    return grid;
}

SpriteSet::SpriteSet(const Output& out, std::string setPath)
    : out_(out), setPath_(std::move(setPath)) {
    // The path must be longer than ".set" alone; "gfx/FrontThem1.set" gives the folder
    // "gfx/FrontThem1/".
    if (setPath_.size() < 5 || setPath_.substr(setPath_.size() - 4) != ".set")
        throw std::invalid_argument("sprite set name " + setPath_);
    folder_ = setPath_.substr(0, setPath_.size() - 4) + "/";
}

void SpriteSet::Add(const std::string& fileName, const Canvas& image, int columns, int rows,
                    ImageFormat format, Key key) {
    const std::string path = out_.Path(folder_ + fileName);
    const Rgba keyColour = key == Key::Black ? Rgba{0, 0, 0, 255} : Rgba{255, 0, 255, 255};
    const Canvas& pixels = image;
    // Only the BMP branch applies the key colour; JPEG is saved at quality 90.
    switch (format) {
    case ImageFormat::Png:
        pixels.SavePng(path);
        break;
    case ImageFormat::Bmp:
        (key == Key::None ? pixels : pixels.KeyedOn(keyColour)).SaveBmp(path);
        break;
    case ImageFormat::Jpg:
        pixels.SaveJpg(path, 90);
        break;
    }
    // Sections use CRLF line ends, and TranspBlack appears only for keyed images.
    std::string section = "[" + fileName + "]\r\n";
    section += "Transp=" + std::string(key == Key::None ? "0" : "1") + "\r\n";
    if (key != Key::None)
        section += "TranspBlack=" + std::string(key == Key::Black ? "1" : "0") + "\r\n";
    section += "WCount=" + std::to_string(columns) + "\r\n";
    section += "HCount=" + std::to_string(rows) + "\r\n";
    sections_.push_back(section);
}

void SpriteSet::Write() const {
    std::string text;
    // A blank line follows each section.
    for (const auto& s : sections_)
        text += s + "\r\n";
    out_.WriteText(setPath_, text);
}

} // namespace content
