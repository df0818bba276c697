/*
 * Hands the process to SplashMain and returns its exit code.
 */
#include "splash/Unit1.h"

int main() {
    return SplashMain();
}
