#include "ics/ic_icon.h"

#include <string>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

// The 3 matches the three text parameters of CreateIC.
ICClassRegistration<CICIcon, 3> registration("CICIcon");

// Pairs of shown text and pattern, split by bars; the double bar ends the list.
constexpr char kPictureFilter[] = "BMP Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg||";

}  // namespace

CICIcon::~CICIcon() {
    delete[] m_pixels;
    if (m_face) DeleteObject(m_face);
}

// The IC paints no face of its own: without a picture the panel shows
// through the outline. What the panel showed there before the first paint
// is kept, so that a picture that a later load takes away does not stay
// inside the outline as if it were still loaded. Only what that paint
// reaches (its clip box) is kept: the rest of a window far larger than the
// panel was never shown, and would cost memory by its whole size.
void CICIcon::KeepFace(HDC dc) {
    if (!dc || m_width <= 0 || m_height <= 0) return;
    RECT clip{};
    if (GetClipBox(dc, &clip) == ERROR) return;
    const RECT whole{0, 0, m_width, m_height};
    RECT kept{};
    if (!IntersectRect(&kept, &clip, &whole)) return;
    const int w = kept.right - kept.left, h = kept.bottom - kept.top;
    HBITMAP face = CreateCompatibleBitmap(dc, w, h);
    HDC memory = face ? CreateCompatibleDC(dc) : nullptr;
    if (!memory) {
        if (face) DeleteObject(face);
        return;
    }
    HGDIOBJ old = SelectObject(memory, face);
    BitBlt(memory, 0, 0, w, h, dc, kept.left, kept.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    m_face = face;
    m_faceRect = kept;
}

// The kept face, then the maroon outline.
void CICIcon::DrawEmptyFace(HDC dc) {
    if (m_face && dc) {
        if (HDC memory = CreateCompatibleDC(dc)) {
            HGDIOBJ old = SelectObject(memory, m_face);
            BitBlt(dc, m_faceRect.left, m_faceRect.top, m_faceRect.right - m_faceRect.left,
                   m_faceRect.bottom - m_faceRect.top, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
        }
    }
    DrawBevel(0, 0, m_width, m_height, 4, 4);
}

void CICIcon::SetPath(const char* path) {
    CopyBoundedText(m_path, sizeof m_path, path);
}

int CICIcon::CreateIC(const char* p1, const char* p2, const char* p3, HWND hParent, int id) {
    ParseIntList(p1, &m_x, &m_y, &m_x2, &m_y2, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_mode, &m_unused[0], &m_unused[1], &m_unused[2]);
    SetPath(p3);
    SetPlacement(hParent, id);
    m_pixelWidth = 0;
    m_pixelHeight = 0;
    if (m_mode < 3) m_picture.LoadFromFile(m_path);
    CreateICWindow();
    return 1;
}

BOOL CICIcon::OnCommand(WPARAM wParam, LPARAM lParam) {
    double m = 0.0;
    if (wParam == ICCMD_GETSTRING || wParam == ICCMD_SETSTRING)
        GetCommandValues(&m, nullptr, nullptr, nullptr);
    if (wParam == ICCMD_GETSTRING) {
        if (m == 2.0) SetCommandText(m_path);
    } else if (wParam == ICCMD_SETSTRING) {
        // A set on another channel leaves path and picture alone and only repaints.
        if (m == 2.0) {
            GetCommandText(m_path, sizeof m_path);
            m_picture.LoadFromFile(m_path);
        }
        Repaint();
    } else if (wParam == ICCMD_REFRESH && lParam == ICCMD_REFRESH) {
        Repaint();
    }
    return CStatic::OnCommand(wParam, 0);
}

void CICIcon::PaintIC(CDC& dc) {
    const int w = m_width, h = m_height;
    // Has to come before any drawing below, or the copy would hold the outline or picture instead
    // of the panel.
    if (!m_face) KeepFace(dc.GetSafeHdc());
    if (m_mode <= 2) {
        if (m_picture.m_pictureWidth <= 0)
            DrawEmptyFace(dc.GetSafeHdc());
        else
            m_picture.Render(&dc, RECT{0, 0, w, h});
    } else if (m_mode == 3) {
        if (m_pixelWidth <= 0)
            DrawEmptyFace(dc.GetSafeHdc());
        else
            BlitPixels(0, 0, m_pixelWidth, m_pixelHeight, m_pixels);
    }
}

bool CICIcon::PaintCoversWindow() const {
    const bool emptyFace =
        m_mode <= 2 ? m_picture.m_pictureWidth <= 0 : m_mode == 3 && m_pixelWidth <= 0;
    return emptyFace && m_face;
}

void CICIcon::OnLButtonDown(UINT, CPoint) {
    if (m_mode == 2) {
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           kPictureFilter);
        if (dialog.DoModal() == IDOK) {
            const std::string path = dialog.GetPathName();
            SetPath(path.c_str());
            m_picture.LoadFromFile(m_path);
            Sleep(50);
            Repaint();
        }
    }
    Default();
}
