/*
 * Passes client-size and message-box requests to the current window backend, turning the message
 * text from code page 1250 into UTF-8.
 */
#include "platform/rtl/Cp1250.h"
#include "platform/win/Windows.h"
#include "platform/window/WindowBackend.h"

BOOL GetClientRect(HWND window, RECT* rect) {
    int width = 0, height = 0;
    if (rect == nullptr || !platform::CurrentBackend().GetClientSize(window, width, height)) {
        return FALSE_;
    }
    *rect = RECT{0, 0, width, height};
    return TRUE_;
}

int MessageBoxA(HWND window, LPCSTR text, LPCSTR caption, UINT type) {
    // Only the icon bits 0xF0 count: MB_ICONERROR (0x10) gives an error box, while MB_ICONWARNING
    // (0x30) does not.
    const bool error = (type & 0xF0) == MB_ICONERROR;
    platform::CurrentBackend().ShowMessageBox(window,
                                              Cp1250ToUtf8(caption != nullptr ? caption : ""),
                                              Cp1250ToUtf8(text != nullptr ? text : ""), error);
    return IDOK;
}
