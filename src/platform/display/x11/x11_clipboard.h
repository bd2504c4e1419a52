// The in-process clipboard served to the desktop as the CLIPBOARD selection
// (ICCCM): CF_TEXT as UTF8_STRING, STRING and TEXT, CF_BITMAP as image/png
// and image/bmp, TARGETS, and INCR transfers for data larger than one
// request. When another program takes the selection we stop serving it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace win {

class X11Clipboard {
  public:
    explicit X11Clipboard(void* xdisplay);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // The application changed the clipboard: take the selection (or give it
    // up when the clipboard is now empty).
    void ApplicationChanged();
    // Handles selection traffic; true when the event was one of ours.
    bool HandleEvent(void* xevent);
    bool OwnsSelection() const { return m_owned; }

    // Largest piece of data sent in one property change; larger data goes
    // in INCR pieces of this size.
    std::size_t ChunkSize() const { return m_chunk; }

  private:
    struct Transfer {
        unsigned long requestor;
        unsigned long property;
        unsigned long type;
        std::string data;
        std::size_t offset;
        bool finished;  // the final zero-length piece was sent
    };
    bool DataFor(unsigned long target, std::string* data, unsigned long* type);
    void Answer(void* request);
    void ContinueTransfer(unsigned long window, unsigned long property);
    unsigned long ServerTime();

    void* m_display;
    unsigned long m_window = 0;
    bool m_owned = false;
    unsigned long m_ownedSince = 0;
    std::size_t m_chunk = 0;
    std::string m_text;  // Windows-1252, as the application put it
    bool m_hasText = false;
    std::string m_png, m_bmp;
    bool m_hasBitmap = false;
    std::vector<Transfer> m_transfers;
    struct Atoms {
        unsigned long clipboard, targets, utf8, string, text, png, bmp, incr, atom, timestamp;
    } m_atoms{};
};

// A bitmap as a Windows BMP file (24 bits per pixel, bottom-up rows).
bool EncodeBitmapBmp(void* hbitmap, std::string* out);

}  // namespace win
