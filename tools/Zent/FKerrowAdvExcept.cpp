/*
 * Creates and tears down the crash reporter's watcher and routes application exceptions to a
 * report window. FKerrowAdvExcept_Initialize builds one watcher. Its constructor records the start
 * time, installs itself through SetActive as this thread's ExceptWatcher and as the application's
 * OnException handler, starts the symbol engine and lists the loaded modules.
 * FKerrowAdvExcept_Finalize deletes the watcher through that pointer. HandleException shows the
 * report form unless OnShowException takes over, and the Do*Event methods forward to their
 * optional slots together with the shared Context and ExceptionRecord.
 */
#include "tools/Zent/FKerrowAdvExcept.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/FileSearch.h"
#include "platform/win/ToolHelp.h"
#include "tools/Zent/FKerrowAdvExceptDbg.h"
#include "tools/Zent/FKerrowAdvExceptFrm.h"
#include "tools/Zent/FKerrowAdvExceptVersion.h"

#include <cstdlib>
#include <memory>

// Set and cleared by SetActive and Finalize; being thread_local, it reads as null on other
// threads.
thread_local constinit TKerrowExceptWatcher* ExceptWatcher = nullptr;

TKerrowExceptWatcher::TKerrowExceptWatcher() {
    StartTime = Now();
    SetActive(true);
    // Deferred loading is in force only while the symbol engine starts; the options go back to 0
    // right after.
    SymSetOptions(SYMOPT_DEFERRED_LOADS);
    const std::string path = BuildSymbolSearchPath();
    SymInitializePath(GetCurrentProcess(), path, true);
    SymSetOptions(0);
    BuildModuleList();
}

// Releases the symbols and empties both lists; SetActive(false) then clears ExceptWatcher and the
// handler.
TKerrowExceptWatcher::~TKerrowExceptWatcher() {
    SymCleanup(GetCurrentProcess());
    CallStack.clear();
    Modules.clear();
    SetActive(false);
}

void TKerrowExceptWatcher::SetActive(bool Value) {
    // Setting the current value again does nothing, so the handler is never installed twice.
    if (Value == Active) {
        return;
    }
    // Leaving the active state clears both the global pointer and the handler before Active
    // changes.
    if (Active) {
        ExceptWatcher = nullptr;
        Application->OnException = nullptr;
    }
    Active = Value;
    if (Value) {
        ExceptWatcher = this;
        // The handler captures this, so it has to be removed through SetActive(false) before the
        // watcher is destroyed, which the destructor does.
        Application->OnException = [this](TObject* Sender, const std::exception& E) {
            HandleException(Sender, E);
        };
    }
}

void TKerrowExceptWatcher::DoDebugEvent(DWORD A, DWORD B) {
    if (OnDebugEvent.Assigned()) {
        OnDebugEvent(this, A, B, Context, ExceptionRecord);
    }
}

void TKerrowExceptWatcher::DoPlainEvent() {
    if (OnPlainEvent.Assigned()) {
        OnPlainEvent(this, Context, ExceptionRecord);
    }
}

void TKerrowExceptWatcher::DoCodeEvent(DWORD A) {
    if (OnCodeEvent.Assigned()) {
        OnCodeEvent(this, A, Context, ExceptionRecord);
    }
}

void TKerrowExceptWatcher::HandleException(TObject*, const std::exception& E) {
    // An assigned OnShowException replaces the window entirely.
    if (OnShowException.Assigned()) {
        OnShowException(this, E);
        return;
    }
    auto* form = new TKerrowAdvExceptFrm(nullptr);
    // The form is freed on both paths, and an exception from ShowExceptionInfo is rethrown after
    // the form is freed.
    try {
        form->ShowExceptionInfo(E);
    } catch (...) {
        form->Free();
        throw;
    }
    form->Free();
}

bool TKerrowExceptWatcher::DoContinueEvent(DWORD A) {
    // The result defaults to true; a handler can set it to false through its bool& argument.
    bool result = true;
    if (OnContinueEvent.Assigned()) {
        OnContinueEvent(this, A, Context, ExceptionRecord, result);
    }
    return result;
}

void TKerrowExceptWatcher::WriteAdditionalInfo(TMemoryStream* Stream) {
    if (OnAdditionalInfo.Assigned()) {
        OnAdditionalInfo(Stream);
    }
}

void TKerrowExceptWatcher::BuildModuleList() {
    // The list is cleared first, so a failed snapshot leaves it empty rather than holding stale
    // modules.
    Modules.clear();
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE) {
        return;
    }
    auto entry = std::make_unique<MODULEENTRY32>();
    *entry = MODULEENTRY32{};
    // Module32First needs dwSize set before the first call.
    entry->dwSize = sizeof(MODULEENTRY32);
    for (BOOL more = Module32First(snapshot, entry.get()); more;
         more = Module32Next(snapshot, entry.get())) {
        TModuleInfo& info = Modules.emplace_back();
        info.Handle = entry->hModule;
        info.Size = entry->modBaseSize;
        info.Name = ExtractFileName(entry->szModule);
        info.Path = ExtractFilePath(entry->szExePath);
        {
            // Strings 3 and 4 fill the description and version, as in ReadProgramFileInfo; a
            // module without version strings shows n/a in both fields.
            const TFileVersionInfo version(info.Path + info.Name);
            if (version.CurrentStrings) {
                info.Description = version.GetStringValue(3);
                info.Version = version.GetStringValue(4);
            } else {
                info.Description = "n/a";
                info.Version = "n/a";
            }
        }
        TSearchRec search;
        GetFileSearchRec(info.Path + "\\" + info.Name, search);
        info.Date = DateTimeToStr(FileTimeToDateTime(search.FindData.ftLastWriteTime));
    }
    CloseHandle(snapshot);
}

void FKerrowAdvExcept_Initialize() {
    // The pointer is not kept here: the constructor's SetActive stores it in ExceptWatcher, which
    // Finalize reads.
    new TKerrowExceptWatcher();
}

void FKerrowAdvExcept_Finalize() {
    // The pointer is nulled before the delete, so the destructor's SetActive(false) finds it
    // already cleared; when no watcher exists, deleting null does nothing.
    TKerrowExceptWatcher* watcher = ExceptWatcher;
    ExceptWatcher = nullptr;
    delete watcher;
}
