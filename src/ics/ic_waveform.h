// CICWaveForm: the "WaveForm" IC, an oscilloscope-like plot of one numeric
// array held in the IC's slot of the array pool. Small buttons zoom and shift
// the vertical range; dragging over the plot shows a cursor and the sample
// under it in the tooltip; the table button's menu and a double-click copy
// the picture or the data to the clipboard.
#pragma once

#include <string>

#include "ics/ic_base.h"

// The read-out "X:%f    Y:%f" is cut to this size (values whose "%f" text is
// longer than about 60 characters are not what the read-out is for).
constexpr int kWaveReadoutTextSize = 160;
// One "%f\r\n" line of any double.
constexpr int kWaveDataLineSize = 340;
// Menu commands of the table button.
constexpr int kWaveMenuCopyColor = 1;
constexpr int kWaveMenuCopyMono = 2;
constexpr int kWaveMenuCopyData = 3;

// The WaveForm's buttons: zoom in and out at the left of the plot, shift
// left and right and reset under it, and the table of copies at the top
// right.
enum WaveFormButton {
    kWaveZoomIn,
    kWaveZoomOut,
    kWaveShiftLeft,
    kWaveShiftRight,
    kWaveReset,
    kWaveTable,
    kWaveButtonCount
};
// Where one button is drawn (a square of drawnSide at x, y, with its glyph)
// and where a press takes it (strictly inside the square of pressSide at the
// same corner).
struct WaveFormButtonPlace {
    int glyph;
    int x, y;
    int drawnSide;
    int pressSide;
    bool Takes(int px, int py) const;
};
// The buttons of a window W x H whose plot starts at the margin L: the one
// layout the paint and the press read.
void LayoutWaveFormButtons(int W, int H, int L, WaveFormButtonPlace (&places)[kWaveButtonCount]);

class CICWaveForm : public CICBase {
  public:
    CICWaveForm() = default;
    ~CICWaveForm() override;  // returns the pool slot

    // p1 "x,y,x,y,w,h", p2 "L,mode,N,back,grid,trace,-1", p3 "min,max".
    // Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;
    void OnLButtonUp(win::UINT flags, win::CPoint pt) override;
    void OnLButtonDblClk(win::UINT flags, win::CPoint pt) override;
    void OnMouseMove(win::UINT flags, win::CPoint pt) override;

    // The text of the menu's "Copy Data": a header line, N, dt and the first
    // N samples, one a line. Only what the slot's storage holds is listed: an
    // N beyond it (mode 1) lists the whole storage, spare zeros included.
    std::string CopyDataText() const;

    int m_mode = 0;
    int m_slot = -1;
    int m_backColor = 0;
    int m_gridColor = 0;
    int m_traceColor = 0;
    int m_sampleCount = 0;
    int m_margin = 0;
    double m_yMin = 0.0;
    double m_yMax = 0.0;
    double* m_data = nullptr;
    double m_gridCell = 0.0;
    double m_dt = 0.0;
    double m_x0 = 0.0;
    // What the coming paint plots: the sample count and the time axis.
    int m_paintCount = 0;
    double m_paintDT = 1.0;
    double m_paintX0 = 1.0;
    double m_zoom = 1.0;
    double m_offset = 0.0;
    int m_cursorX = -1;
    int m_cursorIndex = 0;
    int m_cursorY = 0;
    int m_tracking = 0;
    int m_plotLeft = 0;

  protected:
    void PrepareToPaint() override;  // the samples read from the slot
    void PaintIC(win::CDC& dc) override;

  private:
    // The plot's geometry and vertical range for the box (3, 3, W - 6, H - 6).
    struct Plot {
        int a, b, c, d;  // the box
        int L;           // left edge of the plot
        int t, v, B;     // cell width, cell height, bottom y
        double bottom, top, span;
        int Y(double u) const;  // a sample's y, clamped into the range
        int YUnclamped(double u) const;
    };
    Plot MakePlot() const;
    void RefreshData();  // m_data, m_dt, m_x0 from the slot
    // Sample i of the slot's storage; 0.0 outside it.
    double SampleAt(int i) const;
    int StorageSize() const;
    void DrawRangeLabels(const Plot& plot);
    void DrawAbscissaLabels(const Plot& plot, double x0, double end);
    int PlotPerPixel(int count, double dt, double x0);
    int PlotStretched(int count, double dt, double x0);
    int StretchedCount() const;  // S = min(N, the slot's count)
    void ShowTableMenu();
};

// Largest window side a WaveForm takes (and largest margin either way).
constexpr int kMaxWaveFormSide = kMaxICSide;
