/*
 * Runs the program in separate steps. ProgramInitialize starts the exception reporter and the
 * application, and ProgramCreateForms creates the main form. ProgramFinalize destroys the forms,
 * clears Form1 and stops the reporter, in reverse order of start-up. ResetGameGlobals returns
 * every unit's globals to their start values without restarting the application.
 */
#include "game/uProgram.h"

#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uDataFiles.h"
#include "game/uEnemies.h"
#include "game/uGameMain.h"
#include "game/uLevel.h"
#include "game/uLevelRules.h"
#include "game/uParticles.h"
#include "game/uPlayer.h"
#include "game/uScene.h"
#include "game/uStartup.h"
#include "game/uTriggerActions.h"
#include "game/uTriggerManager.h"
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
    // Cleared once the forms are destroyed, so Form1 no longer refers to a destroyed form.
    Form1 = nullptr;
    FKerrowAdvExcept_Finalize();
}

void ResetGameGlobals() {
    ResetUnit1Globals();
    ResetGameMainGlobals();
    ResetDataFilesGlobals();
    ResetLevelGlobals();
    ResetStartupGlobals();
    ResetPlayerGlobals();
    ResetEnemyGlobals();
    ResetLevelRulesGlobals();
    ResetParticleGlobals();
    ClearBullets();
    ResetTriggerActionsGlobals();
    ResetTriggerGlobals();
    ResetSceneGlobals();
}

int RunProgram() {
    ProgramInitialize();
    ProgramCreateForms();
    // Returns when the application's message loop ends; only then do the forms get destroyed.
    Application->Run();
    ProgramFinalize();
    return 0;
}
