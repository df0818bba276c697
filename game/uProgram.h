// The game program's main block, in steps, so that the harness can drive the same program one
// frame at a time.
#pragma once

// The units' initializations (the crash reporter's watcher first), then the application object:
// Initialize and the title.
void ProgramInitialize();
// Creates the main form, which builds the engine and runs the start-up loader.
void ProgramCreateForms();
// Frees the forms that are left and runs the units' finalizations (the watcher last).
void ProgramFinalize();
// Puts every game unit's globals back to their start values, as at program start.
void ResetGameGlobals();
// The whole program: initialize, create the form, run the message loop, finalize.
int RunProgram();
