// The particles (every small effect of the game) and the level's particle emitters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TParticle {
    uint8_t Kind = 0;       // index into ParticleSprites
    float Speed = 0;        // pixels per update
    int32_t Direction = 0;  // degrees, 0 down the screen
    float X = 0, Y = 0;     // world position
    uint8_t Frame = 0;      // animation frame, advanced by the scene renderer
    int32_t FrameDelay = 0; // drawn frames per animation frame
    int32_t FrameTicks = 0; // drawn frames since the frame changed
    bool Wobble = false;    // the direction drifts by one degree per update
    int32_t Life = 0;       // updates left; at 1 or less the particle is removed
    uint8_t Alpha = 0;      // 1..254 at spawn
    uint8_t ColorR = 0, ColorG = 0, ColorB = 0;
    bool Fade = false; // alpha falls with the remaining life
};
using TParticles = std::vector<TParticle>;

// Live particles, oldest first.
extern TParticles Particles;

// Added to every point of the next particle picture.
struct TParticlePictureOrigin {
    int32_t X = 0, Y = 0;
};
extern TParticlePictureOrigin ParticlePictureOrigin;

// Appends one particle; the alpha is kept within 1..254.
void AddParticle(int32_t X, int32_t Y, int32_t Direction, float Speed, uint8_t Wobble, uint8_t Kind,
                 int32_t Life, int32_t Alpha, uint8_t ColorR, uint8_t ColorG, uint8_t ColorB,
                 uint8_t Fade);

// Moves, wobbles and fades every particle, then removes those whose life is over.
void UpdateParticles();

// Removes the particle at Index (0-based), keeping the order of the others.
void DeleteParticle(int32_t Index);

// Spawns the points of "data\scr\par\" + Name + ".par" around ParticlePictureOrigin. Raises
// EInOutError when the file cannot be read, is too short, or Name would leave its folder.
void LoadParticlePicture(const std::string& Name);

// UpdateParticles, then one step of every level emitter.
void UpdateEmitters();

// Empties the particle list and puts the picture origin back to (0, 0).
void ResetParticleGlobals();
