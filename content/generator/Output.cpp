/*
 * Turns paths relative to the data folder into full paths under the root, creating each parent
 * folder first, and writes text files byte for byte, throwing when a write fails.
 */
#include "content/generator/Output.h"

#include <fstream>
#include <stdexcept>

namespace content {

std::string Output::Path(const std::string& relative) const {
    const std::filesystem::path full = root_ / relative;
    // create_directories does nothing for folders that already exist and throws if one cannot be
    // made.
    std::filesystem::create_directories(full.parent_path());
    return full.string();
}

void Output::WriteText(const std::string& relative, const std::string& text) const {
    // Binary mode keeps the "\r\n" line ends exactly as given.
    std::ofstream file(Path(relative), std::ios::binary);
    file << text;
    // Checked after writing, so a file that cannot be opened and a write that fails both throw.
    if (!file)
        throw std::runtime_error("cannot write " + relative);
}

} // namespace content
