#include "control/module_resources.h"

#include <cstring>

#include "control/resource_ids.h"
#include "control/velmora_guids.h"
#include "platform/user/afx.h"
#include "platform/user/resources.h"
#include "res/bitmaps/bitmap_resources.h"

namespace {
#include "../../res/velmora_resources.inc"
#include "../../res/velmora_typelib.inc"

ModulePicture PictureOf(const PictureResource& p) {
    ModulePicture out;
    out.width = p.width;
    out.height = p.height;
    out.argb.reserve(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        const char* row = p.rows[y];
        for (int x = 0; x < p.width; ++x) {
            char c = row[x];
            int index = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            out.argb.push_back(index < 0 ? 0u : 0xFF000000u | kPalette16[index]);
        }
    }
    return out;
}

bool Registered() {
    char text[8];
    return win::FindDialogTemplate(IDD_ABOUTBOX_VELMORA) &&
           win::LoadStringA(win::GetModuleInstance(), IDS_VELMORA, text, sizeof text) > 0 &&
           win::FindTypeLibResource(win::GetModuleInstance(), LIBID_VELMORALib);
}

}  // namespace

void EnsureModuleResources() {
    if (Registered()) return;
    for (const StringResource& s : kStringTable) win::RegisterStringResource(s.id, s.text);
    win::RegisterDialogTemplate(IDD_ABOUTBOX_VELMORA, AboutBoxTemplate());
    win::RegisterDialogTemplate(IDD_PROPPAGE_VELMORA, PropertyPageTemplate());
    for (const PictureResource& icon : kIcons) {
        ModulePicture p = PictureOf(icon);
        win::RegisterIconResource(icon.id, p.width, p.height, std::move(p.argb));
    }
    for (const PictureResource& bitmap : kBitmaps) {
        ModulePicture p = PictureOf(bitmap);
        for (std::uint32_t& pixel : p.argb) pixel &= 0x00FFFFFF;
        win::RegisterBitmapResource(bitmap.id, p.width, p.height, std::move(p.argb));
    }
    // The Select IC's check boxes (362, 363) are the toolkit's own data.
    RegisterCheckBoxBitmaps();
    win::RegisterTypeLibResource(win::GetModuleInstance(), &kVelmoraTypeLib);
}

const win::TypeLibDesc& GetVelmoraTypeLib() {
    return kVelmoraTypeLib;
}

ModulePicture GetModuleIconPicture(unsigned id, int size) {
    if (id == IDI_ABOUTDLL && size == 16) return PictureOf(kIcon128SmallImage);
    for (const PictureResource& icon : kIcons)
        if (icon.id == id && icon.width == size) return PictureOf(icon);
    return {};
}

ModulePicture GetModuleBitmapPicture(unsigned id) {
    for (const PictureResource& bitmap : kBitmaps)
        if (bitmap.id == id) return PictureOf(bitmap);
    return {};
}

ModuleVersion GetModuleVersion() {
    const VersionBlock& v = kVersionBlock;
    return {v.fileVersionText,
            v.productVersionText,
            v.fileDescription,
            v.productName,
            v.internalName,
            v.originalFilename,
            v.companyName,
            v.legalTrademarks,
            v.oleSelfRegister != nullptr,
            v.language,
            v.codePage};
}
