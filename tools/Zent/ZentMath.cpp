/*
 * Only logs the colour helper's creation and destruction through the core.
 */
#include "tools/Zent/ZentMath.h"

#include "platform/rtl/Cp1250.h"
#include "tools/Zent/ZentEngine.h"

TZentMath::TZentMath(TZentCore* Core) : Core(Core) {
    Core->LogFmt(kCategoryInit, kCreateClassMessage, {"TZentMath", "0.02", "25.VI.2006"});
}

TZentMath::~TZentMath() {
    Core->LogFmt(kCategoryCleanup, kDestroyClassMessage, {"TZentMath"});
}
