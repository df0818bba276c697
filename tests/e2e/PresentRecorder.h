// A window backend that hands every call to the harness's headless backend and keeps a copy of
// each frame presented, so a test can see frames that a later present of the same game frame
// covers (the loading screen's progress pictures).
#pragma once

#include "harness/FrameImage.h"
#include "platform/window/WindowBackend.h"

#include <vector>

class PresentRecorder final : public platform::WindowBackend {
public:
    // Installs itself in place of inner; Uninstall (or the harness's Stop) puts the default back.
    explicit PresentRecorder(platform::HeadlessBackend& inner);
    ~PresentRecorder() override;
    PresentRecorder(const PresentRecorder&) = delete;
    PresentRecorder& operator=(const PresentRecorder&) = delete;

    // Frames presented since the last Clear, oldest first; only while recording.
    bool recording = false;
    std::vector<harness::FrameImage> frames;
    void Clear() { frames.clear(); }

    HWND CreateWindow(const platform::WindowDesc& desc) override;
    void DestroyWindow(HWND window) override;
    void ShowWindow(HWND window, bool visible) override;
    void SetTitle(HWND window, const std::string& utf8Title) override;
    void SetBounds(HWND window, int x, int y, int clientWidth, int clientHeight) override;
    bool GetClientSize(HWND window, int& width, int& height) override;
    bool GetPosition(HWND window, int& x, int& y) override;
    bool HasFocus(HWND window) override;
    void Focus(HWND window) override;
    void Present(HWND window, const uint32_t* argb, int width, int height, int pitch,
                 bool vsync) override;
    bool PollEvent(platform::InputEvent& event) override;
    bool WaitEvent(platform::InputEvent& event, int timeoutMs) override;
    const uint8_t* KeyState() override;
    platform::DisplayMode Desktop() override;
    bool Headless() const override { return true; }
    void Restyle(HWND window, const platform::WindowDesc& desc) override;
    void SetFullScreen(HWND window, bool fullScreen) override;
    bool IsFullScreen(HWND window) override;
    void ShowMessageBox(HWND window, const std::string& title, const std::string& text,
                        bool error) override;

private:
    platform::HeadlessBackend& inner_;
};
