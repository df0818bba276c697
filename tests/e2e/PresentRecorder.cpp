/*
 * Wraps the headless backend as the installed window backend. Every call is forwarded to inner_,
 * and Present also keeps a copy of the frame while recording is set. The constructor installs the
 * recorder. The destructor puts inner_ back only if the recorder is still the current backend, so
 * a backend installed later is left in place. inner_ is held by reference and must outlive the
 * recorder.
 */
#include "tests/e2e/PresentRecorder.h"

#include <algorithm>

PresentRecorder::PresentRecorder(platform::HeadlessBackend& inner) : inner_(inner) {
    platform::InstallBackend(this);
}

PresentRecorder::~PresentRecorder() {
    if (&platform::CurrentBackend() == this) {
        platform::InstallBackend(&inner_);
    }
}

HWND PresentRecorder::CreateWindow(const platform::WindowDesc& desc) {
    return inner_.CreateWindow(desc);
}
void PresentRecorder::DestroyWindow(HWND window) {
    inner_.DestroyWindow(window);
}
void PresentRecorder::ShowWindow(HWND window, bool visible) {
    inner_.ShowWindow(window, visible);
}
void PresentRecorder::SetTitle(HWND window, const std::string& utf8Title) {
    inner_.SetTitle(window, utf8Title);
}
void PresentRecorder::SetBounds(HWND window, int x, int y, int clientWidth, int clientHeight) {
    inner_.SetBounds(window, x, y, clientWidth, clientHeight);
}
bool PresentRecorder::GetClientSize(HWND window, int& width, int& height) {
    return inner_.GetClientSize(window, width, height);
}
bool PresentRecorder::GetPosition(HWND window, int& x, int& y) {
    return inner_.GetPosition(window, x, y);
}
bool PresentRecorder::HasFocus(HWND window) {
    return inner_.HasFocus(window);
}
void PresentRecorder::Focus(HWND window) {
    inner_.Focus(window);
}

void PresentRecorder::Present(HWND window, const uint32_t* argb, int width, int height, int pitch,
                              bool vsync) {
    // The frame is passed on first, so the inner backend sees every present whether or not
    // recording is on.
    inner_.Present(window, argb, width, height, pitch, vsync);
    if (!recording) {
        return;
    }
    harness::FrameImage frame;
    frame.width = width;
    frame.height = height;
    // The copy is tightly packed at width pixels per row, while source rows lie pitch elements
    // apart, because pitch is added to a uint32_t pointer. With width 1024 and pitch 1040, row y
    // is read from argb + 1040*y and written at 1024*y.
    frame.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::copy(argb + static_cast<std::ptrdiff_t>(y) * pitch,
                  argb + static_cast<std::ptrdiff_t>(y) * pitch + width,
                  frame.argb.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    frames.push_back(std::move(frame));
}

bool PresentRecorder::PollEvent(platform::InputEvent& event) {
    return inner_.PollEvent(event);
}
bool PresentRecorder::WaitEvent(platform::InputEvent& event, int timeoutMs) {
    return inner_.WaitEvent(event, timeoutMs);
}
const uint8_t* PresentRecorder::KeyState() {
    return inner_.KeyState();
}
platform::DisplayMode PresentRecorder::Desktop() {
    return inner_.Desktop();
}
void PresentRecorder::Restyle(HWND window, const platform::WindowDesc& desc) {
    inner_.Restyle(window, desc);
}
void PresentRecorder::SetFullScreen(HWND window, bool fullScreen) {
    inner_.SetFullScreen(window, fullScreen);
}
bool PresentRecorder::IsFullScreen(HWND window) {
    return inner_.IsFullScreen(window);
}
void PresentRecorder::ShowMessageBox(HWND window, const std::string& title, const std::string& text,
                                     bool error) {
    inner_.ShowMessageBox(window, title, text, error);
}
