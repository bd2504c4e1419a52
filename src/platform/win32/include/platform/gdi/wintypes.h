// The Win32 value and handle types, from the real Windows headers. The
// layers above name the platform through namespace win; on Windows that
// namespace holds the system's own declarations, so the same sources build
// over either platform and the build's include path chooses which.
//
// Every Windows header the class library and the layers above need is
// included here, once, so that the few names Windows defines as macros and
// the layers above spell with win:: (FALSE, RDW_*, REFIID, REFCLSID,
// TOOLINFOA) can be turned into real declarations after the last of them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h first: the others build on its types.
#include <windows.h>
// The rest in any order.
#include <commctrl.h>
#include <ole2.h>
#include <olectl.h>
#include <windowsx.h>

#include <cstddef>
#include <cstdint>

#undef FALSE
#undef TRUE
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Window-redraw flags: the layers above combine them as win::RDW_...
#undef RDW_INVALIDATE
#undef RDW_INTERNALPAINT
#undef RDW_ERASE
#undef RDW_VALIDATE
#undef RDW_NOINTERNALPAINT
#undef RDW_NOERASE
#undef RDW_NOCHILDREN
#undef RDW_ALLCHILDREN
#undef RDW_UPDATENOW
#undef RDW_ERASENOW
#undef RDW_FRAME
#undef RDW_NOFRAME
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

#undef REFIID
#undef REFCLSID
using REFIID = const IID&;
using REFCLSID = const CLSID&;

#undef TOOLINFOA
using TOOLINFOA = TTTOOLINFOA;

namespace win {

using ::FALSE;
using ::RDW_ALLCHILDREN;
using ::RDW_ERASE;
using ::RDW_ERASENOW;
using ::RDW_FRAME;
using ::RDW_INTERNALPAINT;
using ::RDW_INVALIDATE;
using ::RDW_NOCHILDREN;
using ::RDW_NOERASE;
using ::RDW_NOFRAME;
using ::RDW_NOINTERNALPAINT;
using ::RDW_UPDATENOW;
using ::RDW_VALIDATE;
using ::REFCLSID;
using ::REFIID;
using ::TOOLINFOA;
using ::TRUE;

using ::BOOL;
using ::BYTE;
using ::CHAR;
using ::COLOR16;
using ::COLORREF;
using ::DWORD;
using ::HANDLE;
using ::HBITMAP;
using ::HBITMAP__;
using ::HBRUSH;
using ::HBRUSH__;
using ::HDC;
using ::HDC__;
using ::HFONT;
using ::HFONT__;
using ::HGDIOBJ;
using ::HGLOBAL;
using ::HICON;
using ::HICON__;
using ::HINSTANCE;
using ::HINSTANCE__;
using ::HMENU;
using ::HMENU__;
using ::HMODULE;
using ::HPEN;
using ::HPEN__;
using ::HRESULT;
using ::HRGN;
using ::HRGN__;
using ::HWND;
using ::HWND__;
using ::INT;
using ::INT_PTR;
using ::LONG;
using ::LPARAM;
using ::LPCRECT;
using ::LPCSTR;
using ::LPCVOID;
using ::LPPOINT;
using ::LPRECT;
using ::LPSIZE;
using ::LPSTR;
using ::LPVOID;
using ::LRESULT;
using ::POINT;
using ::RECT;
using ::SIZE;
using ::UINT;
using ::UINT_PTR;
using ::ULONG;
using ::USHORT;
using ::WORD;
using ::WPARAM;

}  // namespace win
