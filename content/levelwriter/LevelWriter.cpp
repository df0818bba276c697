/*
 * Turns a Level into the bytes of a level file and writes them to disk. Encoder appends integers
 * and floats little-endian, and each text as a fixed 256-byte field. Each Encode overload writes
 * one record's fields in a set order, and Section puts a 4-byte count before a vector's records.
 * EncodeLevel writes the header fields and then the sections in a fixed order. The order of the
 * calls is the file layout, so moving one call shifts every byte after it.
 */
#include "content/levelwriter/LevelWriter.h"

#include <bit>
#include <fstream>
#include <stdexcept>

namespace levelwriter {

namespace {

class Encoder {
public:
    void Byte(uint8_t value) { bytes_.push_back(value); }

    void Integer(int32_t value) {
        const auto u = static_cast<uint32_t>(value);
        // Writes the lowest byte first, so 0x01020304 comes out as 04 03 02 01 and -1 as FF FF FF
        // FF.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<uint8_t>(u >> shift));
        }
    }

    // Writes the float's bit pattern through Integer, so it gets the same byte order; 1.0f
    // (0x3F800000) becomes 00 00 80 3F.
    void Single(float value) { Integer(static_cast<int32_t>(std::bit_cast<uint32_t>(value))); }

    void Text(const std::string& text) {
        // The check comes first because the length must fit in one byte.
        if (text.size() > 255) {
            throw std::invalid_argument("level text longer than 255 bytes: " + text.substr(0, 40));
        }
        Byte(static_cast<uint8_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        // Pads with zeros so that every text takes exactly 256 bytes. For "abc" that is 1 length
        // byte, 3 characters and 252 zeros.
        bytes_.resize(bytes_.size() + 255 - text.size(), 0);
    }

    void Count(std::size_t count) { Integer(static_cast<int32_t>(count)); }

    // Moves the buffer out, so call it once, after the last field.
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

void Encode(Encoder& e, const AiZone& z) {
    e.Byte(z.Kind);
    e.Integer(z.X);
    e.Integer(z.Y);
    e.Integer(z.Width);
    e.Integer(z.Height);
}

// Field names with a number match their byte offset in the record. Counting 256 bytes for each
// text, Unused551 lands at byte 551 and Unused561 at byte 561, and an enemy takes 577 bytes.
void Encode(Encoder& e, const Enemy& n) {
    e.Byte(n.Enabled);
    e.Byte(n.Kind);
    e.Text(n.Name);
    e.Integer(n.ScoreValue);
    e.Integer(n.Health);
    e.Single(n.X);
    e.Single(n.Y);
    e.Single(n.Direction);
    e.Integer(n.Width);
    e.Integer(n.Height);
    e.Byte(n.ColorR);
    e.Byte(n.ColorG);
    e.Byte(n.ColorB);
    e.Byte(n.Alpha);
    e.Text(n.SoundName);
    e.Byte(n.Movement);
    e.Single(n.Speed);
    e.Byte(n.Unused551);
    e.Integer(n.LastFrame);
    e.Integer(n.TicksPerFrame);
    e.Byte(n.Unused560);
    e.Integer(n.Unused561);
    e.Integer(n.Unused565);
    e.Integer(n.HitCooldownLength);
    e.Integer(n.HitCooldown);
}

void Encode(Encoder& e, const BackPic& b) {
    e.Byte(b.Enabled);
    e.Byte(b.Image);
    e.Byte(b.LastFrame);
    e.Byte(b.Frame);
    e.Integer(b.X);
    e.Integer(b.Y);
}

void Encode(Encoder& e, const FrontPic& f) {
    e.Byte(f.Enabled);
    e.Byte(f.Foreground);
    e.Byte(f.Shadow);
    e.Byte(f.Image);
    e.Byte(f.Alpha);
    e.Byte(f.LastFrame);
    e.Byte(f.Frame);
    e.Integer(f.X);
    e.Integer(f.Y);
}

void Encode(Encoder& e, const ColliBox& c) {
    e.Byte(c.Enabled);
    e.Byte(c.Unused1);
    e.Integer(c.X);
    e.Integer(c.Y);
    e.Integer(c.Width);
    e.Integer(c.Height);
}

// As with Enemy, Unused1043 falls at byte 1043, right after the four 256-byte texts, and a trigger
// takes 1045 bytes.
void Encode(Encoder& e, const Trigger& t) {
    e.Byte(t.Enabled);
    e.Integer(t.X);
    e.Integer(t.Y);
    e.Integer(t.Width);
    e.Integer(t.Height);
    e.Byte(t.Activation);
    e.Byte(t.Once);
    e.Text(t.Action);
    e.Text(t.Param1);
    e.Text(t.Param2);
    e.Text(t.Param3);
    e.Byte(t.Unused1043);
    e.Byte(t.Unused1044);
}

void Encode(Encoder& e, const Emitter& m) {
    e.Byte(m.Enabled);
    e.Integer(m.X);
    e.Integer(m.Y);
    e.Integer(m.RangeX);
    e.Integer(m.RangeY);
    e.Byte(m.Interval);
    e.Byte(m.Countdown);
    e.Byte(m.Kind);
    e.Integer(m.SpeedMin);
    e.Integer(m.SpeedRange);
    e.Integer(m.Direction);
    e.Integer(m.Unused32);
    e.Integer(m.Unused36);
    e.Byte(m.Wobble);
    e.Integer(m.Life);
    e.Byte(m.RandomLife);
    e.Byte(m.Alpha);
    e.Byte(m.RandomAlpha);
    e.Byte(m.ColorR);
    e.Byte(m.ColorG);
    e.Byte(m.ColorB);
    e.Byte(m.Fade);
}

// An empty vector still writes its count, as four zero bytes.
template <class T> void Section(Encoder& e, const std::vector<T>& records) {
    e.Count(records.size());
    for (const T& record : records) {
        Encode(e, record);
    }
}

} // namespace

std::vector<uint8_t> EncodeLevel(const Level& level) {
    // Checked before any encoding, because the count at the enemy section is a single byte: 256
    // enemies would be written as 0.
    if (level.Enemies.size() > 255) {
        throw std::invalid_argument("a level file holds at most 255 enemies");
    }
    Encoder e;
    e.Text(level.Header);
    e.Byte(level.Type);
    e.Byte(level.ColorR);
    e.Byte(level.ColorG);
    e.Byte(level.ColorB);
    e.Byte(level.ShadowOffset);
    e.Byte(level.ShadowAlpha);
    e.Byte(level.SkyEnabled);
    e.Byte(level.BackThemeNumber);
    e.Byte(level.FrontThemeNumber);
    // Notes is a fixed array of three, so this always writes 768 bytes, including for empty notes.
    for (const std::string& note : level.Notes) {
        e.Text(note);
    }
    for (const int32_t limit : level.CameraLimits) {
        e.Integer(limit);
    }
    e.Single(level.StartX);
    e.Single(level.StartY);
    Section(e, level.AiZones);
    // Unlike the other sections, enemies are counted in one byte, not four.
    e.Byte(static_cast<uint8_t>(level.Enemies.size()));
    for (const Enemy& enemy : level.Enemies) {
        Encode(e, enemy);
    }
    Section(e, level.BackPics);
    Section(e, level.FrontPics);
    Section(e, level.ColliBoxes);
    Section(e, level.Triggers);
    Section(e, level.Emitters);
    return e.Take();
}

void WriteLevel(const std::string& path, const Level& level) {
    const std::vector<uint8_t> bytes = EncodeLevel(level);
    // trunc replaces any existing file at path.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing before the check lets a failed write or flush show up in the stream's state.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write level file " + path);
    }
}

} // namespace levelwriter
