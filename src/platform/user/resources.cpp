// The module's resources (bitmaps, icons, strings registered as data) and
// the run-time libraries LoadLibraryA knows.
#include "platform/user/resources.h"

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gdi/surface.h"
#include "platform/user/libraries.h"

namespace win {

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct Resources {
    std::map<UINT, Image> bitmaps;
    std::map<UINT, Image> icons;
    std::map<UINT, std::string> strings;
    // Loaded icons: handle value -> icon id (handles are shared, as LoadIcon's are).
    std::map<std::uintptr_t, UINT> iconHandles;
    std::uint32_t generation = 1;
};
Resources& R() {
    static Resources r;
    return r;
}

bool ValidImage(int w, int h, std::size_t count) {
    return w > 0 && h > 0 && w <= kMaxResourceSide && h <= kMaxResourceSide &&
           count == static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
}

// MAKEINTRESOURCEA ids only; names are not used by the module.
bool ResourceId(LPCSTR name, UINT* id) {
    auto v = reinterpret_cast<std::uintptr_t>(name);
    if (v == 0 || v > 0xFFFF) return false;
    *id = static_cast<UINT>(v);
    return true;
}

HICON IconHandle(UINT id) {
    return reinterpret_cast<HICON>((static_cast<std::uintptr_t>(R().generation) << 32) |
                                   (0x10000u + id));
}

const Image* IconOf(HICON icon) {
    auto it = R().iconHandles.find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == R().iconHandles.end()) return nullptr;
    auto ic = R().icons.find(it->second);
    return ic == R().icons.end() ? nullptr : &ic->second;
}

struct Library {
    const char* name;
    bool available = true;
};
Library g_msimg32{"msimg32"};
// The handle LoadLibraryA gives for msimg32.dll (a token, never dereferenced).
HMODULE const kMsimg32 = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x6D730000));
int g_msimg32Loads = 0;

bool IsMsimg32(LPCSTR name) {
    if (!name) return false;
    std::string n(name, strnlen(name, 260));
    std::size_t slash = n.find_last_of("\\/");
    if (slash != std::string::npos) n = n.substr(slash + 1);
    if (n.size() > 4 && strcasecmp(n.c_str() + n.size() - 4, ".dll") == 0) n.resize(n.size() - 4);
    return strcasecmp(n.c_str(), g_msimg32.name) == 0;
}

}  // namespace

bool RegisterBitmapResource(UINT id, int width, int height, std::vector<std::uint32_t> pixels) {
    if (!ValidImage(width, height, pixels.size())) return false;
    R().bitmaps[id] = Image{width, height, std::move(pixels)};
    return true;
}

bool RegisterIconResource(UINT id, int width, int height, std::vector<std::uint32_t> argb) {
    if (!ValidImage(width, height, argb.size())) return false;
    R().icons[id] = Image{width, height, std::move(argb)};
    return true;
}

void RegisterStringResource(UINT id, std::string text) {
    if (text.size() > kMaxResourceString) text.resize(kMaxResourceString);
    R().strings[id] = std::move(text);
}

void ClearResources() {
    Resources& r = R();
    r.bitmaps.clear();
    r.icons.clear();
    r.strings.clear();
    r.iconHandles.clear();
    ++r.generation;
}

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) {
    UINT id;
    if (!ResourceId(name, &id)) return nullptr;
    auto it = R().bitmaps.find(id);
    if (it == R().bitmaps.end()) return nullptr;
    const Image& img = it->second;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = img.width;
    bmi.bmiHeader.biHeight = -img.height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bm) return nullptr;
    PixelView v;
    if (!GetBitmapPixels(bm, &v)) {
        DeleteObject(bm);
        return nullptr;
    }
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            v.row(y)[x] = img.pixels[static_cast<std::size_t>(y) * img.width + x] & 0xFFFFFF;
    return bm;
}

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    UINT id;
    if (!ResourceId(name, &id)) return nullptr;
    if (R().icons.find(id) == R().icons.end()) return nullptr;
    HICON h = IconHandle(id);
    R().iconHandles[reinterpret_cast<std::uintptr_t>(h)] = id;
    return h;
}

int LoadStringA(HINSTANCE, UINT id, LPSTR out, int max) {
    if (!out || max <= 0) return 0;
    out[0] = 0;
    auto it = R().strings.find(id);
    if (it == R().strings.end()) return 0;
    std::size_t n = std::min<std::size_t>(it->second.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(out, it->second.data(), n);
    out[n] = 0;
    return static_cast<int>(n);
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    const Image* img = IconOf(icon);
    if (!img || GetObjectType(hdc) == 0) return FALSE;
    for (int j = 0; j < img->height; ++j)
        for (int i = 0; i < img->width; ++i) {
            std::uint32_t p = img->pixels[static_cast<std::size_t>(j) * img->width + i];
            if ((p >> 24) == 0) continue;  // transparent
            SetPixelV(hdc, x + i, y + j, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
    return TRUE;
}

HINSTANCE GetModuleInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x00400000));
}

void SetLibraryAvailable(const char* name, bool available) {
    if (IsMsimg32(name)) g_msimg32.available = available;
}

HMODULE LoadLibraryA(LPCSTR name) {
    if (!IsMsimg32(name) || !g_msimg32.available) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++g_msimg32Loads;
    return kMsimg32;
}

void* GetProcAddress(HMODULE module, LPCSTR name) {
    if (module != kMsimg32 || g_msimg32Loads == 0 || !name ||
        reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF ||
        std::strcmp(name, "GradientFill") != 0) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<void*>(&GradientFill);
}

BOOL FreeLibrary(HMODULE module) {
    if (module != kMsimg32 || g_msimg32Loads == 0) return FALSE;
    --g_msimg32Loads;
    return TRUE;
}

}  // namespace win
