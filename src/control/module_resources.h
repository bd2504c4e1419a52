// The module's resources (res/): registered with the window layer (strings,
// dialogs, icons, the toolbox bitmap) and the type library, once, before
// anything uses them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ole/typeinfo.h"

// Registers everything when it is not registered (again after the window
// layer's resources were cleared). Cheap when there is nothing to do.
void EnsureModuleResources();

const win::TypeLibDesc& GetVelmoraTypeLib();

// A picture of the module as 0xAARRGGBB pixels (transparent = 0), for the
// registration and for tests.
struct ModulePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};
ModulePicture GetModuleIconPicture(unsigned id, int size);  // 32 or 16; empty when none
ModulePicture GetModuleBitmapPicture(unsigned id);

struct ModuleVersion {
    std::string fileVersion;  // "1, 0, 0, 1"
    std::string productVersion;
    std::string fileDescription;
    std::string productName;
    std::string internalName;
    std::string originalFilename;
    std::string companyName;
    std::string legalTrademarks;
    bool selfRegistering;  // the "OLESelfRegister" entry is present
    unsigned short language;
    unsigned short codePage;
};
ModuleVersion GetModuleVersion();
