/*
 * Copies the application's text and bitmap into ready-to-send form when they change, then answers
 * other programs' requests from those copies. ApplicationChanged() fills the copies and claims the
 * selection through a hidden window; HandleEvent() later routes each request to Answer(), which
 * writes the data into a property of the requestor's window and then notifies it. Data above
 * m_chunk becomes a Transfer, which ContinueTransfer() advances by one piece per deleted property.
 * The caller must therefore keep feeding X events to HandleEvent(), or requests and transfers
 * stall.
 */
#include "platform/display/x11/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

#include "platform/display/x11/x11_keys.h"
#include "platform/gdi/surface.h"
#include "platform/user/clipboard.h"

namespace win {

namespace {

::Display* Dpy(void* p) {
    return static_cast<::Display*>(p);
}

// Appends the low `bytes` bytes of v, lowest first, whatever the machine's own byte order: 54 in 4
// bytes becomes 36 00 00 00 in hexadecimal. At most 4 bytes, as v has 32 bits.
void PutLE(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// Writes the headers field by field, then the pixels. On failure it returns false and leaves *out
// untouched.
bool EncodeBitmapBmp(void* hbitmap, std::string* out) {
    PixelView view{};
    if (!GetBitmapPixels(static_cast<HBITMAP>(hbitmap), &view) || view.width <= 0 ||
        view.height <= 0)
        return false;
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels, and (15
    // + 3) & ~3 makes 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(view.width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(view.height);
    std::string s;
    s.reserve(54 + imageBytes);
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header. For 5 by
    // 2 pixels the image takes 32 bytes and the file 86.
    s += "BM";
    PutLE(s, 54 + imageBytes, 4);
    PutLE(s, 0, 4);
    PutLE(s, 54, 4);
    PutLE(s, 40, 4);
    PutLE(s, static_cast<std::uint32_t>(view.width), 4);
    PutLE(s, static_cast<std::uint32_t>(view.height), 4);
    PutLE(s, 1, 2);
    PutLE(s, 24, 2);
    PutLE(s, 0, 4);
    PutLE(s, imageBytes, 4);
    PutLE(s, 3780, 4);  // 96 dots per inch
    PutLE(s, 3780, 4);
    PutLE(s, 0, 4);
    PutLE(s, 0, 4);
    // A positive height in the header means the bottom row comes first, hence the downward loop.
    for (int y = view.height - 1; y >= 0; --y) {
        const std::uint32_t* row = view.row(y);
        std::size_t start = s.size();
        for (int x = 0; x < view.width; ++x) {
            // BMP stores blue, green, red; the top byte of the source pixel is dropped.
            s += static_cast<char>(row[x] & 0xFF);
            s += static_cast<char>((row[x] >> 8) & 0xFF);
            s += static_cast<char>((row[x] >> 16) & 0xFF);
        }
        while (s.size() - start < rowBytes) s += '\0';
    }
    *out = std::move(s);
    return true;
}

X11Clipboard::X11Clipboard(void* xdisplay) : m_display(xdisplay) {
    ::Display* dpy = Dpy(m_display);
    XSetWindowAttributes attrs{};
    // ServerTime() waits for a property event on this window and would block forever without this
    // mask.
    attrs.event_mask = PropertyChangeMask;
    m_window = XCreateWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, CopyFromParent,
                             InputOnly, CopyFromParent, CWEventMask, &attrs);
    m_atoms.clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    m_atoms.targets = XInternAtom(dpy, "TARGETS", False);
    m_atoms.utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    m_atoms.string = XA_STRING;
    m_atoms.text = XInternAtom(dpy, "TEXT", False);
    m_atoms.png = XInternAtom(dpy, "image/png", False);
    m_atoms.bmp = XInternAtom(dpy, "image/bmp", False);
    m_atoms.incr = XInternAtom(dpy, "INCR", False);
    m_atoms.atom = XA_ATOM;
    m_atoms.timestamp = XInternAtom(dpy, "TIMESTAMP", False);
    // Both calls answer in four-byte units and the number is used unscaled as bytes: 65535 units
    // give pieces of 65535 bytes. The first answers 0 when the server has no extended requests.
    long maxRequest = XExtendedMaxRequestSize(dpy);
    if (maxRequest == 0) maxRequest = XMaxRequestSize(dpy);
    // A quarter of the largest request (in bytes) leaves room for the header.
    m_chunk = std::clamp<std::size_t>(static_cast<std::size_t>(maxRequest), 4096, 1 << 20);
}

X11Clipboard::~X11Clipboard() {
    ::Display* dpy = Dpy(m_display);
    // The server is asked as well, since another program may have taken the selection while its
    // SelectionClear is still unread here.
    if (m_owned && XGetSelectionOwner(dpy, m_atoms.clipboard) == m_window)
        XSetSelectionOwner(dpy, m_atoms.clipboard, None, CurrentTime);
    XDestroyWindow(dpy, m_window);
}

unsigned long X11Clipboard::ServerTime() {
    // ICCCM: take the selection with a real server time, got from a
    // property change on our own window.
    ::Display* dpy = Dpy(m_display);
    unsigned char nothing = 0;
    // Appending zero bytes leaves the property's contents alone but still makes the server send a
    // PropertyNotify carrying its time.
    XChangeProperty(dpy, m_window, m_atoms.timestamp, XA_INTEGER, 8, PropModeAppend, &nothing, 0);
    XEvent ev;
    XWindowEvent(dpy, m_window, PropertyChangeMask, &ev);
    return ev.xproperty.time;
}

void X11Clipboard::ApplicationChanged() {
    ::Display* dpy = Dpy(m_display);
    std::optional<std::string> text = GetClipboardText();
    HBITMAP bitmap = GetClipboardBitmap();
    // Text that is present but empty still counts as text, so the flag decides, not the length of
    // m_text.
    m_hasText = text.has_value();
    m_text = text.value_or("");
    m_hasBitmap = false;
    m_png.clear();
    m_bmp.clear();
    // Both encodings must succeed, or neither is offered. m_png may be filled even then, so
    // m_hasBitmap must be checked before using it.
    if (bitmap && EncodeBitmapPng(bitmap, &m_png) && EncodeBitmapBmp(bitmap, &m_bmp))
        m_hasBitmap = true;
    if (!m_hasText && !m_hasBitmap) {
        // Released with the time of our own claim: the server ignores the request if someone
        // claimed the selection later, even between these two calls.
        if (m_owned && XGetSelectionOwner(dpy, m_atoms.clipboard) == m_window)
            XSetSelectionOwner(dpy, m_atoms.clipboard, None, m_ownedSince);
        m_owned = false;
        return;
    }
    m_ownedSince = ServerTime();
    XSetSelectionOwner(dpy, m_atoms.clipboard, m_window, m_ownedSince);
    // The server refuses a claim silently, so only reading the owner back tells whether it held.
    m_owned = XGetSelectionOwner(dpy, m_atoms.clipboard) == m_window;
    XFlush(dpy);
}

// Gives the bytes and property type for one target; false when that form is not held now.
bool X11Clipboard::DataFor(unsigned long target, std::string* data, unsigned long* type) {
    if (m_hasText && target == m_atoms.utf8) {
        *data = Cp1252ToUtf8(m_text);
        *type = m_atoms.utf8;
        return true;
    }
    // TEXT leaves the encoding to the owner, so the type returned is STRING rather than the target
    // asked for.
    if (m_hasText && (target == m_atoms.string || target == m_atoms.text)) {
        *data = Cp1252ToLatin1(m_text);
        *type = m_atoms.string;
        return true;
    }
    if (m_hasBitmap && target == m_atoms.png) {
        *data = m_png;
        *type = m_atoms.png;
        return true;
    }
    if (m_hasBitmap && target == m_atoms.bmp) {
        *data = m_bmp;
        *type = m_atoms.bmp;
        return true;
    }
    return false;
}

// Sends exactly one SelectionNotify per request, also when refusing.
void X11Clipboard::Answer(void* request) {
    ::Display* dpy = Dpy(m_display);
    const XSelectionRequestEvent& req = *static_cast<XSelectionRequestEvent*>(request);
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = dpy;
    reply.xselection.requestor = req.requestor;
    reply.xselection.selection = req.selection;
    reply.xselection.target = req.target;
    reply.xselection.time = req.time;
    // Obsolete clients name no property: the target's name is used then.
    const Atom property = req.property != None ? req.property : req.target;
    // None tells the requestor it was refused; it is replaced below only once a property has been
    // written.
    reply.xselection.property = None;

    // A request stamped before our claim was meant for an earlier owner and is refused.
    const bool ours = m_owned && req.selection == m_atoms.clipboard &&
                      (req.time == CurrentTime || req.time >= m_ownedSince);
    if (ours && req.target == m_atoms.targets) {
        std::vector<Atom> targets{static_cast<Atom>(m_atoms.targets)};
        if (m_hasText) {
            targets.push_back(m_atoms.utf8);
            targets.push_back(m_atoms.string);
            targets.push_back(m_atoms.text);
        }
        if (m_hasBitmap) {
            targets.push_back(m_atoms.png);
            targets.push_back(m_atoms.bmp);
        }
        // Xlib takes format 32 data as an array of longs, which Atom matches, and the count is in
        // items, not bytes.
        XChangeProperty(dpy, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(targets.data()),
                        static_cast<int>(targets.size()));
        reply.xselection.property = property;
    }
    std::string data;
    unsigned long type = 0;
    if (ours && req.target != m_atoms.targets && DataFor(req.target, &data, &type)) {
        if (data.size() > m_chunk) {
            // INCR: announce the size, then send pieces each time the
            // requestor deletes the property.
            long size = static_cast<long>(data.size());
            // Selected before the requestor is notified, so that its first deletion of the
            // property cannot be missed.
            XSelectInput(dpy, req.requestor, PropertyChangeMask);
            XChangeProperty(dpy, req.requestor, property, m_atoms.incr, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&size), 1);
            // The transfer owns its data, so a later clipboard change does not disturb pieces
            // still to be sent.
            m_transfers.push_back(
                Transfer{req.requestor, property, type, std::move(data), 0, false});
        } else {
            XChangeProperty(dpy, req.requestor, property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()),
                            static_cast<int>(data.size()));
        }
        reply.xselection.property = property;
    }
    // Must follow the property write, as the requestor reads the property on receiving this.
    XSendEvent(dpy, req.requestor, False, NoEventMask, &reply);
    XFlush(dpy);
}

// Sends the next piece. With m_chunk at 65535, 150000 bytes go as 65535, 65535, 18930 and then 0.
void X11Clipboard::ContinueTransfer(unsigned long window, unsigned long property) {
    ::Display* dpy = Dpy(m_display);
    for (auto it = m_transfers.begin(); it != m_transfers.end(); ++it) {
        if (it->requestor != window || it->property != property) continue;
        // The requestor has now deleted the empty last piece too, so the entry can go.
        if (it->finished) {
            m_transfers.erase(it);
            return;
        }
        const std::size_t n = std::min(m_chunk, it->data.size() - it->offset);
        XChangeProperty(dpy, window, property, it->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(it->data.data() + it->offset),
                        static_cast<int>(n));
        it->offset += n;
        // A zero-length piece ends the transfer.
        if (n == 0) it->finished = true;
        XFlush(dpy);
        return;
    }
}

bool X11Clipboard::HandleEvent(void* xevent) {
    XEvent& ev = *static_cast<XEvent*>(xevent);
    switch (ev.type) {
        case SelectionRequest:
            // A false result hands the event back to the caller for its own handling.
            if (ev.xselectionrequest.owner != m_window) return false;
            Answer(&ev.xselectionrequest);
            return true;
        case SelectionClear:
            if (ev.xselectionclear.window != m_window) return false;
            // Another program owns the clipboard now.
            if (ev.xselectionclear.selection == m_atoms.clipboard) m_owned = false;
            return true;
        case PropertyNotify:
            if (ev.xproperty.window == m_window) return true;
            // Writing a piece also raises a PropertyNotify, with another state; reacting to it
            // would overwrite data not yet read.
            if (ev.xproperty.state == PropertyDelete) {
                for (const Transfer& t : m_transfers) {
                    if (t.requestor == ev.xproperty.window && t.property == ev.xproperty.atom) {
                        // This may erase the entry `t` refers to, so the loop must be left at
                        // once.
                        ContinueTransfer(ev.xproperty.window, ev.xproperty.atom);
                        return true;
                    }
                }
            }
            return false;
        case DestroyNotify:
            m_transfers.erase(std::remove_if(m_transfers.begin(), m_transfers.end(),
                                             [&](const Transfer& t) {
                                                 return t.requestor == ev.xdestroywindow.window;
                                             }),
                              m_transfers.end());
            return false;
        default:
            return false;
    }
}

}  // namespace win
