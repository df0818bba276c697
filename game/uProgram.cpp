#include "game/uProgram.h"

#include "game/Unit1.h"
#include "platform/vcl/Forms.h"
#include "tools/Zent/FKerrowAdvExcept.h"

void ProgramInitialize() {
    FKerrowAdvExcept_Initialize();
    Application->Initialize();
    Application->Title = "VorbelDEMO";
}

void ProgramCreateForms() {
    Application->CreateForm(Form1);
}

void ProgramFinalize() {
    Application->DestroyForms();
    Form1 = nullptr;
    FKerrowAdvExcept_Finalize();
}

int RunProgram() {
    ProgramInitialize();
    ProgramCreateForms();
    Application->Run();
    ProgramFinalize();
    return 0;
}
