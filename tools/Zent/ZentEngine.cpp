// The engine core as a whole: construction, destruction, the services and the device options.
#include "tools/Zent/ZentEngine.h"

#include "platform/rtl/Cp1250.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"
#include "platform/win/Windows.h"
#include "tools/Zent/FKerrowAdvExcept.h"
#include "tools/Zent/Zent2D.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentInput.h"
#include "tools/Zent/ZentMath.h"
#include "tools/Zent/ZentSound.h"

namespace {

std::string ProgramFileName() {
    char name[4096];
    const DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
    // A failed call returns 0, giving an empty name.
    return std::string(name, length);
}

// Frees the service in field and empties the field.
template <class T> void FreeService(T*& field) {
    // The field is already null while the object's destructor runs, so a lazy getter called from
    // there would not hand back the object being deleted.
    T* doomed = field;
    field = nullptr;
    delete doomed;
}

} // namespace

TZentCore::TZentCore() {
    Randomize();
    // The log file sits beside the program, in the directory of its full path.
    LogFileName = ExtractFilePath(ProgramFileName()) + "ZentDebug.rtf";
    RenderStateCache.fill(0xFFFFFFFFu);
    if (ExceptWatcher != nullptr) {
        // The watcher, when present, gets the log appended to its report through
        // AppendLogToStream; the destructor clears the hook so it never calls a deleted core.
        ExceptWatcher->OnAdditionalInfo = TAdditionalInfoEvent(this, &TZentCore::AppendLogToStream);
    }
}

TZentCore::~TZentCore() {
    // A nonzero TimerPeriod is a timer resolution this core asked for; it is handed back with the
    // matching timeEndPeriod.
    if (TimerPeriod != 0) {
        timeEndPeriod(TimerPeriod);
    }
    // The batcher goes before the texture table, and every service before the device and the
    // log, which they still use while they go.
    FreeSound();
    FreeInput();
    FreeScene();
    Free2D();
    FreeMath();
    FreeFilesManager();
    ReleaseDevice();
    CloseLog();
    if (ExceptWatcher != nullptr) {
        ExceptWatcher->OnAdditionalInfo.Clear();
    }
}

TZent2D* TZentCore::Get2D() {
    if (Render2D == nullptr) {
        // Services are created on first request and owned by the core until their Free call or the
        // destructor.
        Render2D = new TZent2D(this);
    }
    return Render2D;
}

TZentFilesManager* TZentCore::GetFilesManager() {
    if (Files == nullptr) {
        Files = new TZentFilesManager(this);
    }
    return Files;
}

TZentSound* TZentCore::GetSound() {
    if (Sound == nullptr) {
        Sound = new TZentSound(this);
    }
    return Sound;
}

TZentInput* TZentCore::GetInput() {
    if (Input == nullptr) {
        Input = new TZentInput(this);
    }
    return Input;
}

TZentMath* TZentCore::GetMath() {
    if (Math == nullptr) {
        Math = new TZentMath(this);
    }
    return Math;
}

void TZentCore::Free2D() {
    FreeService(Render2D);
}
void TZentCore::FreeSound() {
    FreeService(Sound);
}
void TZentCore::FreeInput() {
    FreeService(Input);
}
void TZentCore::FreeScene() {
    FreeService(Scene);
}
void TZentCore::FreeMath() {
    FreeService(Math);
}
void TZentCore::FreeFilesManager() {
    FreeService(Files);
}

void TZentCore::SetLogEnabled(bool Value) {
    // Setting the value it already has does nothing, so the log is never opened or closed twice in
    // a row.
    if (Value == LogEnabled) {
        return;
    }
    LogEnabled = Value;
    if (Value) {
        OpenLog();
    } else {
        CloseLog();
    }
}

void TZentCore::SetFPUPreserve(bool Value) {
    // Once the device is initialized the change is refused: an error line is logged and the old
    // value stays.
    if (IsInitialized()) {
        LogError("Nie można zmienić precyzji FPU po zainicjowaniu DX."_cp);
        return;
    }
    FPUPreserve = Value;
}

void TZentCore::SetMultithreaded(bool Value) {
    if (IsInitialized()) {
        LogError("Nie można zmienić wielowątkowości po zainicjowaniu DX."_cp);
        return;
    }
    Multithreaded = Value;
}

void TZentCore::SetVSync(bool Value) {
    if (IsInitialized()) {
        LogError("Nie można zmienić synchronizacji pionowej po zainicjowaniu DX."_cp);
        return;
    }
    VSync = Value;
}

void TZentCore::SetZBufferType(uint8_t Value) {
    if (IsInitialized()) {
        LogError("Nie można zmienić typu Z-Bufora po zainicjowaniu DX."_cp);
        return;
    }
    ZBufferType = Value;
}

void TZentScene::SetCullMode(uint8_t Flags) {
    D3DCULL cull;
    switch (Flags) {
    case cfCCW:
        cull = D3DCULL_CCW;
        break;
    case cfCW:
        cull = D3DCULL_CW;
        break;
    case cfNone:
        cull = D3DCULL_NONE;
        break;
    default:
        return; // none or several flags
    }
    // CullMode keeps the flag value, not the D3DCULL value sent to the device.
    CullMode = Flags;
    Core->SetRenderState(D3DRS_CULLMODE, cull);
}

void TZentScene::RollStatistics() {
    // The counts gathered so far become the last second's figures before counting starts again
    // from zero; the copy must come before the fill.
    LastSecondCounters = Counters;
    Counters.fill(0);
}
