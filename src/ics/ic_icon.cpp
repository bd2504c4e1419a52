#include "ics/ic_icon.h"

#include <string>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICIcon, 3> registration("CICIcon");

constexpr char kPictureFilter[] = "BMP Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg||";

}  // namespace

CICIcon::~CICIcon() {
    delete[] m_pixels;
}

void CICIcon::SetPath(const char* path) {
    CopyBoundedText(m_path, sizeof m_path, path);
}

int CICIcon::CreateIC(const char* p1, const char* p2, const char* p3, HWND hParent, int id) {
    ParseIntList(p1, &m_x, &m_y, &m_x2, &m_y2, &m_width, &m_height);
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
    if (m_mode <= 2) {
        if (m_picture.m_pictureWidth <= 0)
            DrawBevel(0, 0, w, h, 4, 4);
        else
            m_picture.Render(&dc, RECT{0, 0, w, h});
    } else if (m_mode == 3) {
        if (m_pixelWidth <= 0)
            DrawBevel(0, 0, w, h, 4, 4);
        else
            BlitPixels(0, 0, m_pixelWidth, m_pixelHeight, m_pixels);
    }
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
