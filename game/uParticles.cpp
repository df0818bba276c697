/*
 * Keeps the live particle list: AddParticle appends, and UpdateParticles steps each live particle
 * along its direction, wobbles and fades it, then drops the finished ones while keeping spawn
 * order. Whole-degree directions from -1080 to 1439 read their sine and cosine from a table built
 * once, and other directions work them out with the same DegToRad formula. LoadParticlePicture
 * reads a .par file's points and spawns one fixed white particle at each, offset by
 * ParticlePictureOrigin. UpdateEmitters runs UpdateParticles first, then lets each level emitter
 * whose countdown ran out spawn one particle near the player.
 */
#include "game/uParticles.h"

#include "game/uLevel.h"
#include "game/uPlayer.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/PathResolver.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

TParticles Particles;
TParticlePictureOrigin ParticlePictureOrigin;

namespace {

struct SineCosine {
    double Sine, Cosine;
};

// Sine and cosine of the whole-degree directions particles take, worked out once with the same
// formula as on the spot; a direction outside the table is worked out on the spot.
class DirectionTable {
public:
    // Fills one entry per whole degree, 2520 in all, indexed by degrees minus kLow.
    DirectionTable() {
        for (int32_t d = kLow; d < kHigh; ++d) {
            const double angle = DegToRad(d);
            values_[static_cast<std::size_t>(d - kLow)] = {std::sin(angle), std::cos(angle)};
        }
    }
    SineCosine SinCos(int32_t degrees) const {
        if (degrees >= kLow && degrees < kHigh) {
            return values_[static_cast<std::size_t>(degrees - kLow)];
        }
        const double angle = DegToRad(degrees);
        return {std::sin(angle), std::cos(angle)};
    }

private:
    // The table covers kLow up to but not including kHigh, so -1080 and 1439 are the first and
    // last degrees held.
    static constexpr int32_t kLow = -1080;
    static constexpr int32_t kHigh = 1440;
    std::array<SineCosine, kHigh - kLow> values_;
};

// Built once when the program's statics are initialized, so each lookup after that is an array
// read.
const DirectionTable directions;

// Life drops first, so the fade divisor below is the remaining life. Sine moves X and cosine moves
// Y, so direction 0 goes straight down and 90 goes right. A wobbling particle turns one degree
// either way with even odds.
void StepParticle(TParticle& p) {
    p.Life -= 1;
    const SineCosine direction = directions.SinCos(p.Direction);
    p.X = static_cast<float>(p.X + direction.Sine * p.Speed);
    p.Y = static_cast<float>(p.Y + direction.Cosine * p.Speed);
    if (p.Wobble) {
        p.Direction = Random(200) < 100 ? WrapSub(p.Direction, 1) : WrapAdd(p.Direction, 1);
    }
    if (p.Fade) {
        // Life was above 1 before the decrement, so the divisor is at least 1. For example, alpha
        // 200 with life 50 gives a step of 4 and alpha 196. Alpha only falls while it is greater
        // than the step, so it never reaches 0 here.
        const int32_t q = RoundInt(static_cast<double>(p.Alpha) / p.Life);
        if (p.Alpha > q) {
            p.Alpha = static_cast<uint8_t>(p.Alpha - q);
        }
    }
}

} // namespace

void AddParticle(int32_t X, int32_t Y, int32_t Direction, float Speed, uint8_t Wobble, uint8_t Kind,
                 int32_t Life, int32_t Alpha, uint8_t ColorR, uint8_t ColorG, uint8_t ColorB,
                 uint8_t Fade) {
    // Every field not set below, such as Frame, keeps its default member value of 0.
    TParticle& p = Particles.emplace_back();
    p.Life = Life;
    // The animation changes frame four times over the spawn life. For example, life 122 gives
    // 30.5, which rounds half to even to 30 drawn frames per picture.
    p.FrameDelay = RoundInt(Life / 4.0);
    p.FrameTicks = 0;
    p.Y = static_cast<float>(Y);
    p.X = static_cast<float>(X);
    p.Speed = Speed;
    p.Direction = Direction;
    p.Wobble = Wobble != 0;
    p.Kind = Kind;
    p.Alpha = static_cast<uint8_t>(std::clamp(Alpha, 1, 254));
    p.ColorR = ColorR;
    p.ColorG = ColorG;
    p.ColorB = ColorB;
    p.Fade = Fade != 0;
}

void UpdateParticles() {
    // Raw bounds are taken once; this is valid because stepping a particle never adds to or
    // removes from the vector.
    TParticle* const first = Particles.data();
    TParticle* const last = first + Particles.size();
    for (TParticle* p = first; p != last; ++p) {
        // Particles already at life 1 or less are not stepped. A particle spawned with life 2 is
        // stepped to 1 and removed in this same call.
        if (p->Life > 1) {
            StepParticle(*p);
        }
    }
    // Removing the finished ones from the last index down closes the list up in spawn order; one
    // stable pass gives the same list at linear cost.
    TParticle* kept = first;
    for (const TParticle* p = first; p != last; ++p) {
        if (p->Life > 1) {
            if (kept != p) {
                *kept = *p;
            }
            ++kept;
        }
    }
    // Only shrinks the vector: the kept particles already sit at the front.
    Particles.resize(static_cast<std::size_t>(kept - first));
}

void DeleteParticle(int32_t Index) {
    // An out-of-range index is ignored without an error.
    if (Index < 0 || static_cast<std::size_t>(Index) >= Particles.size()) {
        return;
    }
    Particles.erase(Particles.begin() + Index);
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void ReadExact(std::FILE* f, void* data, std::size_t size, const std::string& fileName) {
    // A short read raises EInOutError. The unique_ptr in the caller still closes the file while
    // the exception unwinds.
    if (std::fread(data, 1, size, f) != size) {
        throw EInOutError("Read beyond end of file: " + fileName);
    }
}

int32_t LittleEndianInt(const uint8_t* b) {
    // The low byte comes first. The value is built unsigned and then cast, so a set top bit gives
    // a negative result.
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 |
                                static_cast<uint32_t>(b[3]) << 24);
}

} // namespace

void LoadParticlePicture(const std::string& Name) {
    // The name is checked before any path is built from it.
    CheckPlainFileName(Name, "particle picture");
    const std::string fileName = "data\\scr\\par\\" + Name + ".par";
    std::unique_ptr<std::FILE, FileCloser> f(
        std::fopen(platform::ResolvePath(fileName).c_str(), "rb"));
    if (!f) {
        throw EInOutError("File not found: " + fileName);
    }
    uint8_t header[22];
    ReadExact(f.get(), header, sizeof header, fileName);
    // The point count is a little-endian 32-bit value at bytes 18 to 21 of the 22-byte header.
    const int32_t count = LittleEndianInt(header + 18);
    // The loop starts at 1, so count - 1 points of 8 bytes each are read, and none when count is 1
    // or less.
    for (int32_t i = 1; i < count; ++i) {
        uint8_t point[8];
        ReadExact(f.get(), point, sizeof point, fileName);
        // Each point becomes a still (speed 0), wobbling, fading white particle of kind 5 with
        // life 122 and alpha 200.
        AddParticle(WrapAdd(ParticlePictureOrigin.X, LittleEndianInt(point)),
                    WrapAdd(ParticlePictureOrigin.Y, LittleEndianInt(point + 4)), 0, 0.0f, 1, 5,
                    122, 200, 255, 255, 255, 1);
    }
}

void UpdateEmitters() {
    UpdateParticles();
    const TPlayer& P = Players[CurrentPlayer];
    const int32_t count = std::min(EmitterCount, kMaxEmitters);
    for (int32_t i = 1; i <= count; ++i) {
        TEmitter& e = Emitters[i];
        // The countdown is a byte, so an emitter whose countdown stands at 0 wraps to 255 and
        // waits that long.
        e.Countdown = static_cast<uint8_t>(e.Countdown - 1);
        if (e.Countdown > 0) {
            continue;
        }
        e.Countdown = e.Interval;
        if (!e.Enabled) {
            continue;
        }
        // Life and alpha are drawn before the distance test, so an emitter that is too far away
        // still uses up these random draws.
        const int32_t life = e.RandomLife ? Random(e.Life) : e.Life;
        const int32_t alpha = e.RandomAlpha ? Random(e.Alpha) : e.Alpha;
        // Spawning happens only while the emitter's point (X + 16, Y + 16) is under 900 pixels
        // from the player's point (X + 55, Y + 55).
        if (Distance(RoundInt(P.X + 55.0), WrapAdd(e.X, 16), RoundInt(P.Y + 55.0),
                     WrapAdd(e.Y, 16)) >= 900) {
            continue;
        }
        // Speed, then y, then x take their random draws in that order.
        const float speed = static_cast<float>(WrapAdd(e.SpeedMin, Random(e.SpeedRange)));
        const int32_t y = WrapAdd(e.Y, Random(e.RangeY));
        const int32_t x = WrapAdd(e.X, Random(e.RangeX));
        AddParticle(x, y, e.Direction, speed, e.Wobble, e.Kind, life, alpha, e.ColorR, e.ColorG,
                    e.ColorB, e.Fade);
    }
}

void ResetParticleGlobals() {
    Particles.clear();
    ParticlePictureOrigin = {};
}
