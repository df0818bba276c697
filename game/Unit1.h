// The main form: the game's only window, owner of the engine, and the frame loop.
#pragma once

#include "game/uGameMain.h"
#include "platform/vcl/Forms.h"

#include <cstdint>
#include <string>
#include <vector>

class TZentCore;
class TZent2D;
class TZentFilesManager;
class TZentMath;
class TZentInput;
class TZentSound;
class TIniFile;

// Texture indices of one ".set" file, addressed by 0-based position; -1 where an image failed.
using TSpriteSet = std::vector<int32_t>;

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;

    TZentCore* Core = nullptr;
    TZent2D* Render2D = nullptr;
    TZentFilesManager* Files = nullptr;
    TZentMath* Math = nullptr;
    TZentInput* Input = nullptr;
    TZentSound* Sound = nullptr;
    TSpriteSet BackThemeSprites;
    TSpriteSet FrontThemeSprites;
    TSpriteSet EnemySprites;
    TSpriteSet ScreenSprites;
    TSpriteSet MiscSprites;
    TSpriteSet BulletSprites;
    TSpriteSet ParticleSprites;
    TSpriteSet PlayerSprites;
    TIniFile* MusicIni = nullptr;
    int32_t MusicHandle = -1;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void AppIdle(TObject* Sender, bool& Done);

    // Sprite sets, music cues and the configuration file.
    void LoadSpriteSet(const std::string& FileName, TSpriteSet& Sprites);
    void FreeSpriteSet(TSpriteSet& Sprites);
    void PlayMusic(const std::string& Cue);
    void ReadConfig();

private:
    // Recorded by the mouse handlers; nothing reads them.
    int MouseX = 0, MouseY = 0;
    bool MouseButtonDown = false;
};

extern TForm1* Form1;

// Globals of the form's unit.
extern bool EnterPressed;     // Return latch: set on Return key-down, cleared on any key-up
extern bool MenuInfoShown;    // the main menu's info page is shown
extern int32_t MenuSelection; // selected main-menu item 1..3
extern std::string TypedKeys; // characters typed in the main menu, at most 25
extern bool CheatMode;        // hidden mode; stays set until the program ends
extern uint8_t ScreenCounter; // fade level of the intro, loading and end screens
extern uint8_t
    ScreenPhase; // the intro's picture (1..3) or the loading screen's phase (2..5; 0: start)
extern bool IntroFadingIn; // the intro's picture fades in

// The state dispatcher: runs the step of the current game state, once per frame.
void GameTick();

// Puts the form unit's globals back to their start values (tests).
void ResetUnit1Globals();
