/*
 * Process entry point: hands control to RunProgram and returns its result as the exit code.
 */
#include "game/uProgram.h"

int main() {
    return RunProgram();
}
