// CICIcon: the "Image" IC, a BMP or JPEG picture file stretched to its
// window (a thin maroon outline when no picture is loaded). In mode 2 a
// click lets the user choose another file; channel 2 of getICString and
// setICString reads and replaces the file's path.
#pragma once

#include "container/loaded_picture.h"
#include "ics/ic_base.h"

// Paths up to what the command block carries; the class keeps them whole
// rather than open a cut, different path.
constexpr int kIconPathSize = 8192;

class CICIcon : public CICBase {
  public:
    CICIcon() : CICBase(PaintTarget::kWindow) {}
    ~CICIcon() override;

    // p1 "x,y,x,y,w,h", p2 "mode,-1,-1,-1", p3 the path. Loads the picture
    // (modes up to 2) and creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;

    int m_x2 = 0;  // the repeated position, read and not used
    int m_y2 = 0;
    int m_mode = 0;
    int m_unused[3] = {0, 0, 0};
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    char m_path[kIconPathSize] = {};
    CLoadedPicture m_picture;
    int* m_pixels = nullptr;
    // The panel as it showed under the window before the first paint.
    win::HBITMAP m_face = nullptr;
    win::RECT m_faceRect{};  // the part of the IC the face covers

  protected:
    void PaintIC(win::CDC& dc) override;
    // The kept face, blitted whole before the outline, covers the window; a
    // picture or pixel image is not counted as covering.
    bool PaintCoversWindow() const override;

  private:
    void KeepFace(win::HDC dc);
    void DrawEmptyFace(win::HDC dc);
    void SetPath(const char* path);
};
