/*
 * Turns RTF or plain text into lines of styled runs. RtfReader walks the data once. Braces push
 * and pop a stack of styles. A backslash starts a control word, which Apply maps onto the current
 * style, the current line or the colour table. Other characters go to Text, which either completes
 * a colour-table entry or appends to the last run of the last line. The group depth, the
 * colour-table flag and the pending colour are shared across these steps.
 */
#include "platform/vcl/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vcl_rich {

namespace {

// Limits the style stack. Deeper groups are only counted in overflow_ and use the enclosing style,
// so deep nesting cannot grow the stack without bound.
constexpr int kMaxDepth = 64;

struct Style {
    int color = 0; // index into the colour table; 0 the automatic colour
    bool bold = false;
    int halfPoints = 24;
    bool skip = false; // a destination whose text is not shown
};

class RtfReader {
public:
    explicit RtfReader(std::string_view data) : data_(data) {}

    std::vector<Line> Read() {
        // Starts with one empty line so that lines_.back() is always valid.
        lines_.emplace_back();
        std::vector<Style> stack{Style{}};
        while (pos_ < data_.size()) {
            const char c = data_[pos_];
            if (c == '{') {
                ++pos_;
                // A group beyond the depth limit is counted but not pushed. Its matching '}'
                // undoes that count before any pop.
                if (stack.size() < kMaxDepth) {
                    stack.push_back(stack.back());
                } else {
                    ++overflow_;
                }
                ++groups_;
            } else if (c == '}') {
                ++pos_;
                if (overflow_ > 0) {
                    --overflow_;
                } else if (stack.size() > 1) {
                    stack.pop_back();
                }
                if (groups_ > 0) {
                    --groups_;
                }
                // Colour-table mode ends once groups_ drops below the depth at which \colortbl was
                // read. For "{\rtf1{\colortbl;}", the table is recorded at depth 2; after its '}'
                // the depth is 1, and 1 >= 2 is false, so the mode ends.
                inColourTable_ = inColourTable_ && groups_ >= colourTableGroup_;
            } else if (c == '\\') {
                ControlWord(stack.back());
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                Text(stack.back(), PlainText());
            }
        }
        return std::move(lines_);
    }

private:
    // The characters from the position up to the next one that means more than itself, taken
    // at once. A ";" ends a colour of the colour table, so it always stands alone.
    std::string_view PlainText() {
        const std::size_t start = pos_;
        if (data_[pos_] == ';') {
            ++pos_;
        } else {
            pos_ = std::min(data_.find_first_of("{}\\\r\n;", pos_), data_.size());
        }
        return data_.substr(start, pos_ - start);
    }

    void ControlWord(Style& style) {
        ++pos_; // the backslash
        if (pos_ >= data_.size()) {
            return;
        }
        const char first = data_[pos_];
        // A control symbol is a backslash followed by a single non-letter.
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++pos_;
            // \'hh takes two hex digits as one byte. If either character is not hex, both are
            // consumed and dropped.
            if (first == '\'' && pos_ + 2 <= data_.size()) {
                const std::string hex(data_.substr(pos_, 2));
                pos_ += 2;
                char* end = nullptr;
                const long value = std::strtol(hex.c_str(), &end, 16);
                if (end == hex.c_str() + 2) {
                    Text(style, std::string(1, static_cast<char>(value)));
                }
            } else if (first == '*') {
                style.skip = true;
            } else if (first == '\\' || first == '{' || first == '}') {
                Text(style, std::string(1, first));
            } else if (first == '~') {
                Text(style, " ");
            }
            return;
        }
        const std::size_t start = pos_;
        // The control word runs to the first character that is not a letter.
        while (pos_ < data_.size() && std::isalpha(static_cast<unsigned char>(data_[pos_]))) {
            ++pos_;
        }
        const std::string_view word = data_.substr(start, pos_ - start);
        bool hasParam = false;
        long param = 0;
        const std::size_t numStart = pos_;
        // An optional signed number follows, at most ten characters including the sign, which
        // keeps strtol within range. For example, "\fs-20" gives param -20.
        if (pos_ < data_.size() &&
            (data_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(data_[pos_])))) {
            ++pos_;
            while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_[pos_])) &&
                   pos_ - numStart < 10) {
                ++pos_;
            }
            param = std::strtol(std::string(data_.substr(numStart, pos_ - numStart)).c_str(),
                                nullptr, 10);
            hasParam = true;
        }
        // One space after the word is its delimiter and is not text.
        if (pos_ < data_.size() && data_[pos_] == ' ') {
            ++pos_;
        }
        Apply(style, word, hasParam, param);
    }

    void Apply(Style& style, std::string_view word, bool hasParam, long param) {
        if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict") {
            style.skip = true;
        } else if (word == "colortbl") {
            // The table's own text is hidden, and its entries are gathered through the ';'
            // handling in Text.
            style.skip = true;
            inColourTable_ = true;
            colourTableGroup_ = groups_;
            colours_.clear();
            // Entry 0 is the automatic colour. The table's first ';' only closes that entry.
            colours_.push_back(clWindowText);
            seenFirstColour_ = false;
            pending_ = 0;
        } else if (inColourTable_ && (word == "red" || word == "green" || word == "blue")) {
            const int v = static_cast<int>(std::clamp(param, 0L, 255L));
            const int shift = word == "red" ? 0 : word == "green" ? 8 : 16;
            // The pending colour holds red in the low byte, green in the middle byte and blue in
            // the high byte. For example, \red255\green128 gives 0x0080FF.
            pending_ = (pending_ & ~(0xFF << shift)) | (v << shift);
        } else if (word == "b") {
            // "\b" or "\b1" turns bold on, and "\b0" turns it off.
            style.bold = !hasParam || param != 0;
        } else if (word == "cf") {
            // A negative index becomes 0. An index past the table falls back to the automatic
            // colour in Text.
            style.color = static_cast<int>(std::max(0L, param));
        } else if (word == "fs") {
            // "\fs" with no number resets the size to 24. Sizes are clamped to the range 2 to 400.
            style.halfPoints = static_cast<int>(std::clamp(hasParam ? param : 24L, 2L, 400L));
        } else if (word == "par" || word == "line") {
            // A new line inherits the centring of the line before it.
            const bool centred = lines_.back().centred;
            lines_.emplace_back();
            lines_.back().centred = centred;
        } else if (word == "pard") {
            lines_.back().centred = false;
        } else if (word == "qc") {
            lines_.back().centred = true;
        } else if (word == "ql") {
            lines_.back().centred = false;
        } else if (word == "tab") {
            Text(style, "\t");
        } else if (word == "plain") {
            style.bold = false;
            style.color = 0;
            style.halfPoints = 24;
        }
    }

    void Text(const Style& style, std::string_view text) {
        // A ';' in the colour table stores the pending colour, except for the first ';', which
        // closes the automatic entry 0. This check comes before the skip test because the table's
        // group is hidden.
        if (inColourTable_ && text == ";") {
            if (seenFirstColour_) {
                colours_.push_back(pending_);
            }
            seenFirstColour_ = true;
            pending_ = 0;
            return;
        }
        if (style.skip) {
            return;
        }
        const TColor color =
            style.color > 0 && static_cast<std::size_t>(style.color) < colours_.size()
                ? colours_[static_cast<std::size_t>(style.color)]
                : clWindowText;
        auto& runs = lines_.back().runs;
        // Consecutive text with the same colour, bold and size is merged into one run.
        if (!runs.empty() && runs.back().color == color && runs.back().bold == style.bold &&
            runs.back().halfPoints == style.halfPoints) {
            runs.back().text += text;
        } else {
            runs.push_back(Run{std::string(text), color, style.bold, style.halfPoints});
        }
    }

    std::string_view data_;
    std::size_t pos_ = 0;
    int groups_ = 0;
    int overflow_ = 0;
    std::vector<Line> lines_;
    // Starts with the automatic colour, so \cf used before any colour table draws in clWindowText.
    std::vector<TColor> colours_{clWindowText};
    bool inColourTable_ = false;
    bool seenFirstColour_ = false;
    int colourTableGroup_ = 0;
    TColor pending_ = 0;
};

} // namespace

std::vector<Line> Load(std::string_view data) {
    if (data.substr(0, 5) == "{\\rtf") {
        return RtfReader(data).Read();
    }
    std::vector<Line> lines;
    std::string current;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            // Each CR, LF or CR LF ends a line, and empty lines are kept as a single empty run.
            // For example, "a\n\nb" gives "a", "" and "b".
            lines.push_back(Line{{Run{current}}, false});
            current.clear();
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
                ++i;
            }
        } else {
            current.push_back(c);
        }
    }
    // Trailing text without a line break becomes the last line. Empty data gives no lines at all.
    if (!current.empty()) {
        lines.push_back(Line{{Run{current}}, false});
    }
    return lines;
}

} // namespace vcl_rich
