#pragma once
// Writes a sprite set: the ".set" description and its images in the folder named like the set.
#include <functional>
#include <string>
#include <vector>

#include "content/canvas/Canvas.h"
#include "content/generator/Output.h"

namespace content {

enum class ImageFormat { Png, Bmp, Jpg };
enum class Key { None, Magenta, Black };

// Draws one frame into a cell-sized canvas.
using FrameFn = std::function<void(Canvas& cell, int frame)>;

// A grid of frames, numbered row by row as the batcher reads them.
Canvas FrameGrid(int cellW, int cellH, int columns, int rows, int frames, const FrameFn& draw);

class SpriteSet {
public:
    // setPath is relative to the data folder with '/' separators and ends in ".set".
    SpriteSet(const Output& out, std::string setPath);

    // Appends one section; its sprite number is its position.
    void Add(const std::string& fileName, const Canvas& image, int columns = 1, int rows = 1,
             ImageFormat format = ImageFormat::Png, Key key = Key::None);
    void Write() const;

private:
    const Output& out_;
    std::string setPath_;
    std::string folder_;
    std::vector<std::string> sections_;
};

} // namespace content
