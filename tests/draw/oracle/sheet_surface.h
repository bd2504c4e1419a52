// What a sheet is drawn on and how its pixels are written, the same over our
// GDI layer and over the real GDI, so that the two pictures compare.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"
#include "sheets.h"

// A top-down 32-bit DIB section of the sheet's size, filled white and
// selected into a memory DC; all of it is released with the object.
class SheetSurface {
  public:
    explicit SheetSurface(const Sheet& sheet);
    ~SheetSurface();
    SheetSurface(const SheetSurface&) = delete;
    SheetSurface& operator=(const SheetSurface&) = delete;

    // False when the DC or the DIB section could not be made.
    bool ok() const { return dc_ && dib_ && bits_; }
    win::HDC dc() const { return dc_; }
    win::HBITMAP dib() const { return dib_; }
    const std::uint32_t* bits() const { return static_cast<const std::uint32_t*>(bits_); }

  private:
    win::HDC dc_ = nullptr;
    win::HBITMAP dib_ = nullptr;
    win::HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// Pixels 0x00RRGGBB, top row first, `stride` pixels from one row to the next,
// as a binary PPM (P6, 8 bits).
bool WritePpm(const std::uint32_t* pixels, int width, int height, int stride,
              const std::string& path);
