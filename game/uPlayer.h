// The player: controls (walking, jumping, shots, the pause box keys), physics against the
// collision boxes, the companion that follows it, the camera, and the geometric helpers the
// world units share.
#pragma once

#include "platform/rtl/System.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

// Integer fields of the level wrap on overflow, as the game's unchecked 32-bit arithmetic does.
inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Round (halves to even) kept to 32 bits. A value too large for 64 bits, or not a number, gives
// the processor's invalid result, whose low 32 bits are 0.
inline int32_t RoundInt(double value) {
    return static_cast<int32_t>(Round(value));
}

// Degrees to the game's radians: pi is taken as 3.14.
inline double DegToRad(double degrees) {
    return degrees / 180.0 * 3.14;
}

// The characters of a short string, for exact (same length, same bytes) comparisons.
template <std::size_t N> std::string_view Text(const ShortString<N>& s) {
    return {s.Chars.data(), std::min<std::size_t>(s.Length, N)};
}

// Rounded distance between (X1, Y1) and (X2, Y2); x values first. The squares are 32-bit.
int32_t Distance(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2);

// Direction in radians of the vector (DX, DY), y first: 0 down the screen, 1.57 right, 3.14 up.
float VectorAngle(float DY, float DX);

// Plays sound effect Number once through the main form's sound player.
void PlayEffect(int32_t Number);

// Frames since the last first-jump sound, counted up to 8.
extern uint8_t JumpSoundDelay;

// One frame of the player's controls: pause box keys, walking, jumping, the shot cooldown, firing.
void PlayerInput();

// One step of the companion, the player's collisions and movement, its animation and the camera.
void UpdatePlayer();

// The player's occasional grey puff from the exhaust point.
void EmitPlayerSmoke();

// Puts the globals of this unit back to their start values.
void ResetPlayerGlobals();
