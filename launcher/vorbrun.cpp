/*
 * Entry point: hands the whole run to LauncherMain and returns its exit code.
 */
#include "launcher/LauncherMain.h"

int main() {
    return LauncherMain();
}
