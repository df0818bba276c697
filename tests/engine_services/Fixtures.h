// The engine services' tests run on the shared headless fixture, with pictures built in code.
#pragma once

#include "tests/support/HeadlessFixture.h"

#include <cstdint>
#include <string>
#include <vector>

class ServicesTest : public HeadlessTest {
protected:
    // A PNG picture of width x height ARGB pixels, rows top first.
    void WritePicture(const std::string& name, int width, int height,
                      const std::vector<uint32_t>& argb);
    void WriteSolidPicture(const std::string& name, int width, int height, uint32_t argb);
};
