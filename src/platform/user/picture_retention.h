// Kept pictures. A window whose last paint covered its whole client area
// with one opaque picture (an offscreen buffer copied back) keeps that
// picture in the framebuffer; as long as it receives no message, nothing
// else draws over it and nothing about its place, shape or the system
// colours changes, painting it again would draw the same pixels and change
// nothing, so a caller that only wants it up to date may skip the paint.
//
// One process-wide switch turns this off (and with it every other shortcut
// that must leave pixels unchanged, such as merged trace drawing): with it
// off, every paint is done in full. VELMORA_RETENTION=0 in the environment
// starts the process with it off.
#pragma once

#include "platform/user/user.h"

namespace win {

bool PictureRetentionEnabled();
void SetPictureRetention(bool on);

// Called by a paint handler after it copied an opaque picture over the whole
// clip box of its paint DC `paintDc` (and before EndPaint), in the plain
// mapping mode. A paint DC with an application clip region does not count.
void NotePaintCovered(HDC paintDc);

// The order of parent's refresh pass: whenever parent repaints, it has
// the children of these ids (GetDlgItem's answers, in this order) repainted
// one after the other, each either painted or kept. A child that paints
// after another in the pass may then cover part of the other's picture
// without making it stale, provided its paint covers its area opaquely: the
// pass would paint it over the other again. A child reached twice, or not
// at all, has no place (any paint over a kept picture makes it stale). A
// new order makes every kept picture of the children stale; the same order
// again costs a comparison.
void SetRefreshOrder(HWND parent, const int* ids, int count);

// True when hwnd keeps its picture as described above (false when retention
// is off, for an unknown window, or one with a pending update).
bool IsWindowPictureCurrent(HWND hwnd);

}  // namespace win
