// The exception watcher: the crash reporter's single object in the game program. It is the
// application's exception handler, keeps the start time, the symbol search path and the list of
// modules loaded at start-up, and offers the engine a slot to add its log to a report.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Classes.h"
#include "platform/win/ExceptionRecord.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

// An object-bound callback: a routine together with its object, empty when not assigned.
template <typename... Args> struct TKerrowEvent {
    void* Object = nullptr;
    std::function<void(Args...)> Code;

    TKerrowEvent() = default;
    template <typename T> TKerrowEvent(T* object, void (T::*method)(Args...)) : Object(object) {
        Code = [object, method](Args... args) { (object->*method)(args...); };
    }
    bool Assigned() const { return static_cast<bool>(Code); }
    void operator()(Args... args) const { Code(args...); }
    void Clear() {
        Object = nullptr;
        Code = nullptr;
    }
};

class TKerrowExceptWatcher;

using TAdditionalInfoEvent = TKerrowEvent<TMemoryStream*>;
using TShowExceptionEvent = TKerrowEvent<TObject*, const std::exception&>;
// The four dispatcher slots: sender, the dispatcher's own arguments, the two records.
using TKerrowDebugEvent =
    TKerrowEvent<TKerrowExceptWatcher*, DWORD, DWORD, CONTEXT&, EXCEPTION_RECORD&>;
using TKerrowPlainEvent = TKerrowEvent<TKerrowExceptWatcher*, CONTEXT&, EXCEPTION_RECORD&>;
using TKerrowCodeEvent = TKerrowEvent<TKerrowExceptWatcher*, DWORD, CONTEXT&, EXCEPTION_RECORD&>;
using TKerrowContinueEvent =
    TKerrowEvent<TKerrowExceptWatcher*, DWORD, CONTEXT&, EXCEPTION_RECORD&, bool&>;

struct TExcStackFrame {
    std::string ModuleName;
    uint32_t Address = 0;
    std::string ProcName;
    std::string UnitName;
    uint32_t Line = 0;
};
using TExcStack = std::vector<TExcStackFrame>;

struct TModuleInfo {
    HMODULE Handle = nullptr;
    std::string Name;
    std::string Path; // ends with a backslash
    std::string Version;
    uint64_t Size = 0; // the image's size in memory
    std::string Description;
    std::string Date;
};
using TModuleList = std::vector<TModuleInfo>;

class TKerrowExceptWatcher : public TObject {
public:
    // Places itself in ExceptWatcher, starts the symbol engine and records the loaded modules.
    TKerrowExceptWatcher();
    ~TKerrowExceptWatcher() override;
    const char* ClassName() const override { return "TKerrowExceptWatcher"; }

    bool Active = false;
    CONTEXT Context{};
    EXCEPTION_RECORD ExceptionRecord{};
    TKerrowDebugEvent OnDebugEvent;
    TKerrowPlainEvent OnPlainEvent;
    TKerrowCodeEvent OnCodeEvent;
    TKerrowContinueEvent OnContinueEvent;
    TShowExceptionEvent OnShowException;
    TDateTime StartTime = 0;
    TExcStack CallStack;
    TModuleList Modules;
    TAdditionalInfoEvent OnAdditionalInfo;

    // Installs (true) or removes (false) the watcher as ExceptWatcher and the application's
    // exception handler.
    void SetActive(bool Value);

    virtual void DoDebugEvent(DWORD A, DWORD B);
    virtual void DoPlainEvent();
    virtual void DoCodeEvent(DWORD A);
    // Shows the report window (or OnShowException) and returns once it is dismissed.
    virtual void HandleException(TObject* Sender, const std::exception& E);
    virtual bool DoContinueEvent(DWORD A);

    // Calls OnAdditionalInfo with the stream when assigned; otherwise leaves it untouched.
    void WriteAdditionalInfo(TMemoryStream* Stream);

    static std::string BuildSymbolSearchPath();
    void BuildModuleList();
};

// The watcher of this thread; null in every thread but the one that created it.
extern thread_local constinit TKerrowExceptWatcher* ExceptWatcher;

// The unit's initialization (before the application object is initialised) and finalization
// (after the main form is destroyed).
void FKerrowAdvExcept_Initialize();
void FKerrowAdvExcept_Finalize();
