#pragma once
// Where the generated files go: paths are relative to the data folder, with '/' separators.
#include <filesystem>
#include <string>

namespace content {

class Output {
public:
    explicit Output(std::filesystem::path root) : root_(std::move(root)) {}
    // Full path of a file in the data folder; its folder is created on the way.
    std::string Path(const std::string& relative) const;
    void WriteText(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path root_;
};

} // namespace content
