/*
 * Main window of the game: the constructor binds the form's events to its handlers, FormCreate
 * builds the engine and its services in a fixed order, and AppIdle then runs one frame per idle
 * call through GameTick, which dispatches on GameState. The key handlers feed the main menu's
 * globals (selection, Return latch, typed keys) that the menu step reads. FormDestroy unhooks the
 * idle handler, deletes the engine and empties the sprite sets.
 */
#include "game/Unit1.h"

#include "game/uLevel.h"
#include "game/uPlayStep.h"
#include "game/uScene.h"
#include "game/uScreens.h"
#include "game/uStartup.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"
#include "tools/Zent/Zent2D.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentInput.h"
#include "tools/Zent/ZentMath.h"
#include "tools/Zent/ZentSound.h"

TForm1* Form1 = nullptr;

bool EnterPressed = false;
bool MenuInfoShown = false;
int32_t MenuSelection = 1;
std::string TypedKeys;
bool CheatMode = false;
uint8_t ScreenCounter = 0;
uint8_t ScreenPhase = 0;
bool IntroFadingIn = false;

// Each value here must equal the initial value of its global above, so that a reset behaves like a
// fresh program start.
void ResetUnit1Globals() {
    EnterPressed = false;
    MenuInfoShown = false;
    MenuSelection = 1;
    TypedKeys.clear();
    CheatMode = false;
    ScreenCounter = 0;
    ScreenPhase = 0;
    IntroFadingIn = false;
}

// Each lambda captures this and forwards to the member handler, so the handlers always act on this
// form's fields.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    // What the form resource gives.
    SetCaption("VorbelDEMO");
    KeyPreview = true;
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };
    OnKeyUp = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
        FormKeyUp(Sender, Key, Shift);
    };
    OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        FormMouseDown(Sender, Button, Shift, X, Y);
    };
    OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        FormMouseMove(Sender, Shift, X, Y);
    };
    OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        FormMouseUp(Sender, Button, Shift, X, Y);
    };
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(TObject*) {
    SetCursor(crNone);
    SetClientWidth(1024);
    SetClientHeight(768);
    // The engine comes first: every service pointer below is taken from it.
    Core = new TZentCore();
    Core->SetLogEnabled(false);
    Core->SetMultithreaded(false);
    Core->SetFPUPreserve(true);
    Core->SetZBufferType(4);
    Input = Core->GetInput();
    Render2D = Core->Get2D();
    Files = Core->GetFilesManager();
    Math = Core->GetMath();
    Sound = Core->GetSound();
    // Must precede the creation of MusicIni, whose path is built from DataPath.
    Files->SetDataPath(ExtractFilePath(Application->ExeName()) + "data\\");
    Core->SetVSync(true);
    Core->InitDeviceForControl(1024, 768, this, false);
    Input->CreateKeyboard(true, false, false);
    Sound->InitAudio(2, 32);
    Application->OnIdle = [this](TObject* Sender, bool& Done) { AppIdle(Sender, Done); };
    Core->SetSamplerFilters(0, 1, 1, 1, 0);
    Render2D->BackgroundStretch = false;
    Core->FPSLimit = 65;
    MusicIni = new TIniFile(Files->DataPath + "music\\music.ini");
    // Set before PlayMusic so that its first call frees no handle.
    MusicHandle = -1;
    PlayMusic("menu");
    // ReadConfig raises EInOutError when the configuration file cannot be opened or read; InitGame
    // is then never reached.
    ReadConfig();
    InitGame();
}

void TForm1::AppIdle(TObject*, bool& Done) {
    // Without focus the whole frame is skipped: no keyboard read and no drawing, and Done keeps
    // its incoming value.
    if (!Focused()) {
        return;
    }
    // False asks the application to call the idle handler again at once, so frames run back to
    // back while focused.
    Done = false;
    Input->ReadKeyboard();
    Core->BeginFrame();
    GameTick();
    Core->EndFrame();
}

// When paused, the pause box is drawn over the frozen scene; otherwise the triggers run after the
// frame is drawn, so their effects show in the next frame.
static void PlayingStep() {
    if (Paused) {
        DrawGameScene();
        PauseBoxStep();
        return;
    }
    PlayingUpdate();
    DrawGameScene();
    PlayingTriggers();
}

// Separate ifs rather than a chain: when a step switches to a state tested further down, that
// state's step also runs in this same frame.
void GameTick() {
    if (GameState == gsIntro) {
        IntroStep();
    }
    if (GameState == gsMainMenu) {
        MainMenuStep();
    }
    if (GameState == gsEndPicture) {
        EndScreenStep();
    }
    if (GameState == gsPlaying) {
        PlayingStep();
    }
    if (GameState == gsLevelLoading) {
        LevelLoadingStep();
    }
    if (GameState == gsDeath) {
        RestartAfterDeath();
        DrawGameScene();
    }
}

static void TypeMenuKey(WORD Key) {
    // The key is appended as a char; virtual-key codes of letters equal their uppercase ASCII
    // codes, so the buffer holds uppercase text. Backspace is appended first and then clears
    // everything.
    TypedKeys += static_cast<char>(Key);
    if (Key == VK_BACK) {
        TypedKeys.clear();
    }
    // The 26th character empties the buffer, so the text never exceeds 25 characters.
    if (TypedKeys.size() > 25) {
        TypedKeys.clear();
    }
    if (TypedKeys == "QUIBLOXMET") {
        TypedKeys.clear();
        CheatMode = true;
    }
}

void TForm1::FormKeyDown(TObject*, WORD& Key, TShiftState) {
    const bool inMenu = GameState == gsMainMenu;
    if (Key == VK_RETURN) {
        EnterPressed = true;
        if (inMenu) {
            Sound->Play(sfxMenuClick, 0, true);
        }
    }
    if (Key == VK_ESCAPE) {
        MenuInfoShown = false;
    }
    if (Key == VK_DOWN && inMenu) {
        // Wraps around: Down on item 3 goes to 1, and Up on item 1 goes to 3.
        MenuSelection = MenuSelection >= 3 ? 1 : MenuSelection + 1;
        Sound->Play(sfxMenuMove, 0, true);
    }
    if (Key == VK_UP && inMenu) {
        MenuSelection = MenuSelection <= 1 ? 3 : MenuSelection - 1;
        Sound->Play(sfxMenuMove, 0, true);
    }
    if (inMenu) {
        TypeMenuKey(Key);
    }
}

void TForm1::FormKeyUp(TObject*, WORD&, TShiftState) {
    // Releasing any key clears the latch, not only Return.
    EnterPressed = false;
}

void TForm1::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    MouseX = X;
    MouseY = Y;
    MouseButtonDown = true;
}

void TForm1::FormMouseMove(TObject*, TShiftState, int X, int Y) {
    MouseX = X;
    MouseY = Y;
}

void TForm1::FormMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
    MouseX = X;
    MouseY = Y;
    MouseButtonDown = false;
}

void TForm1::FormDestroy(TObject*) {
    // Unhooked first, so no idle frame can run against the engine deleted below.
    Application->OnIdle = nullptr;
    delete Core;
    Core = nullptr;
    // Cleared before the sprite sets are freed: FreeSpriteSet then only empties them and releases
    // no texture by itself.
    Files = nullptr;
    FreeSpriteSet(BackThemeSprites);
    FreeSpriteSet(FrontThemeSprites);
    FreeSpriteSet(EnemySprites);
    FreeSpriteSet(ScreenSprites);
    FreeSpriteSet(MiscSprites);
    FreeSpriteSet(BulletSprites);
    FreeSpriteSet(ParticleSprites);
    FreeSpriteSet(PlayerSprites);
    delete MusicIni;
    MusicIni = nullptr;
    // Runs after teardown; its result is not checked.
    ShellExecuteA(Application->Handle(), "open", "data\\splash.exe", nullptr, nullptr,
                  SW_SHOWNORMAL);
}
