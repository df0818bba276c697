// Every class library test runs on the headless backend and a virtual clock, and leaves the
// application object as it found it.
#pragma once

#include "platform/base/Clock.h"
#include "platform/vcl/Forms.h"
#include "platform/window/WindowBackend.h"

#include <gtest/gtest.h>

class VclTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallBackend(&backend);
        platform::InstallClock(&clock);
        Application->Reset();
    }
    void TearDown() override {
        Application->Reset();
        platform::InstallClock(nullptr);
        platform::InstallBackend(nullptr);
    }
    // The colour of a form's pixel as the backend last got it.
    uint32_t FramePixel(TForm* form, int x, int y) {
        int width = 0, height = 0;
        const std::vector<uint32_t>& frame = backend.LastFrame(form->Handle(), width, height);
        return frame.at(static_cast<std::size_t>(y * width + x));
    }

    platform::HeadlessBackend backend;
    platform::VirtualClock clock;
};
