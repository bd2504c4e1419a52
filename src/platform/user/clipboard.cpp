// Global memory blocks and the in-process clipboard (CF_TEXT from a global
// block, CF_BITMAP from a bitmap; the clipboard owns what it is given).
#include "platform/user/clipboard.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/user/display_port.h"

namespace win {

namespace {

struct Block {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size = 0;
    int locks = 0;
};

// Handles are (generation << 32) | (slot + 0x10), never pointers.
struct BlockSlot {
    std::unique_ptr<Block> block;
    std::uint32_t generation = 1;
};
std::vector<BlockSlot>& Blocks() {
    static std::vector<BlockSlot> blocks;
    return blocks;
}

Block* FindBlock(HGLOBAL h) {
    auto v = reinterpret_cast<std::uintptr_t>(h);
    std::uint32_t low = static_cast<std::uint32_t>(v & 0xFFFFFFFFu);
    if (low < 0x10) return nullptr;
    std::size_t index = low - 0x10;
    auto& blocks = Blocks();
    if (index >= blocks.size() || !blocks[index].block ||
        blocks[index].generation != static_cast<std::uint32_t>(v >> 32))
        return nullptr;
    return blocks[index].block.get();
}

struct Clipboard {
    bool open = false;
    HWND owner = nullptr;
    bool changed = false;
    HGLOBAL text = nullptr;
    HBITMAP bitmap = nullptr;
    DWORD sequence = 0;
    std::function<void()> hook;
};
Clipboard& Board() {
    static Clipboard board;
    return board;
}

void ClearContents() {
    Clipboard& c = Board();
    if (c.text) GlobalFree(c.text);
    if (c.bitmap) DeleteObject(c.bitmap);
    c.text = nullptr;
    c.bitmap = nullptr;
}

void Announce() {
    Clipboard& c = Board();
    ++c.sequence;
    GetDisplayPort()->ClipboardChanged();
    if (c.hook) c.hook();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    if (bytes > kMaxGlobalBlock) return nullptr;
    auto block = std::make_unique<Block>();
    block->size = bytes;
    block->bytes.reset(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
    if (!block->bytes) return nullptr;
    (void)flags;  // blocks always start zeroed (GMEM_ZEROINIT or not)
    std::memset(block->bytes.get(), 0, bytes ? bytes : 1);
    auto& blocks = Blocks();
    std::size_t index = 0;
    while (index < blocks.size() && blocks[index].block) ++index;
    if (index == blocks.size()) blocks.push_back({});
    blocks[index].block = std::move(block);
    return reinterpret_cast<HGLOBAL>((static_cast<std::uintptr_t>(blocks[index].generation) << 32) |
                                     (index + 0x10));
}

LPVOID GlobalLock(HGLOBAL h) {
    Block* b = FindBlock(h);
    if (!b || b->size == 0) return nullptr;  // a zero-sized block has no memory to lock
    ++b->locks;
    return b->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL h) {
    Block* b = FindBlock(h);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL h) {
    Block* b = FindBlock(h);
    return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    if (!FindBlock(h)) return h;  // failure returns the handle
    auto v = reinterpret_cast<std::uintptr_t>(h);
    std::size_t index = (v & 0xFFFFFFFFu) - 0x10;
    auto& slot = Blocks()[index];
    slot.block.reset();
    if (++slot.generation == 0) slot.generation = 1;
    return nullptr;
}

BOOL OpenClipboard(HWND owner) {
    Clipboard& c = Board();
    if (c.open) return FALSE;
    c.open = true;
    c.owner = owner;
    c.changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = Board();
    if (!c.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    ClearContents();
    c.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = Board();
    if (!c.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;  // the caller keeps the data
    }
    if (format == CF_TEXT) {
        auto h = static_cast<HGLOBAL>(data);
        if (!FindBlock(h)) return nullptr;
        if (c.text && c.text != h) GlobalFree(c.text);
        c.text = h;
    } else if (format == CF_BITMAP) {
        auto bm = static_cast<HBITMAP>(data);
        if (GetObjectType(bm) != OBJ_BITMAP) return nullptr;
        if (c.bitmap && c.bitmap != bm) DeleteObject(c.bitmap);
        c.bitmap = bm;
    } else {
        return nullptr;
    }
    c.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& c = Board();
    if (!c.open) return nullptr;
    if (format == CF_TEXT) return c.text;
    if (format == CF_BITMAP) return c.bitmap;
    return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& c = Board();
    return (format == CF_TEXT && c.text) || (format == CF_BITMAP && c.bitmap) ? TRUE : FALSE;
}

BOOL CloseClipboard() {
    Clipboard& c = Board();
    if (!c.open) return FALSE;
    c.open = false;
    c.owner = nullptr;
    if (c.changed) {
        c.changed = false;
        Announce();
    }
    return TRUE;
}

void SetClipboardChangedHook(std::function<void()> hook) {
    Board().hook = std::move(hook);
}

DWORD GetClipboardSequence() {
    return Board().sequence;
}

std::optional<std::string> GetClipboardText() {
    Block* b = FindBlock(Board().text);
    if (!b) return std::nullopt;
    const char* p = reinterpret_cast<const char*>(b->bytes.get());
    return std::string(p, b->size ? strnlen(p, b->size) : 0);
}

HBITMAP GetClipboardBitmap() {
    return Board().bitmap;
}

bool SetClipboardTextFromDesktop(const std::string& text) {
    Clipboard& c = Board();
    if (c.open) return false;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!h) return false;
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    ClearContents();
    c.text = h;
    Announce();
    return true;
}

}  // namespace win
