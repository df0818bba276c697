// Declarations the engine's units share.
#pragma once

#include "platform/rtl/Cp1250.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the engine learnt of the graphics adapter while creating its device.
struct TZentCardInfo {
    std::string Driver;
    std::string Description;
    uint32_t DeviceId = 0;
    int32_t DriverVersion = 0;       // low 32 bits of the driver version
    int32_t VertexShaderVersion = 0; // major in bits 8..15, minor in bits 0..7
    int32_t PixelShaderVersion = 0;
    uint32_t TextureMemory = 0; // bytes
    bool ZBufferlessHSR = false;
    bool ZTest = false;
    bool ZFog = false;
    uint8_t ZBufferKind = 0; // the depth buffer chosen, coded like TZentCore::ZBufferType (0..4)
    bool WBuffer = false;
    bool WFog = false;
};

// Log categories (RTF text: each ends in its tabs) and the engine objects' lifetime lines.
inline constexpr std::string_view kCategoryInit = "Inicjowanie\\tab"_cp;
inline constexpr std::string_view kCategoryCleanup = "Czyszczenie\\tab"_cp;
inline constexpr std::string_view kCategoryError = "Błąd\\tab\\tab"_cp;
inline constexpr std::string_view kCategoryGeneral = "Ogólne\\tab\\tab"_cp;
inline constexpr std::string_view kCategoryCard = "Karta grafiki\\tab"_cp;
inline constexpr std::string_view kCreateClassMessage =
    "Tworzenie klasy %s. Wersja %s z dnia %s."_cp;
inline constexpr std::string_view kDestroyClassMessage = "Niszczenie klasy %s."_cp;
