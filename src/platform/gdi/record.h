// Recording of a DC's calls as gdiscript (see the gdiscript tool): each
// drawing call syncs the replay's state (pen, brush, colours, modes, window
// origin, clip) and then writes its own line.
#pragma once

#include <string>

#include "platform/gdi/objects.h"

namespace win::gdi {

class Recorder {
  public:
    Recorder(DcObject& dc, std::string* out);
    // Writes `line` after the state lines the replay needs; `text` also syncs
    // the font and text attributes.
    void Call(DcObject& dc, const std::string& line, bool text = false);
    // Writes the current pixels of a device rectangle as a `pixels` block
    // (for operations gdiscript has no call for).
    void Pixels(DcObject& dc, RECT deviceRect);

  private:
    void SyncState(DcObject& dc, bool text);
    std::string* out_;
    int width_ = 0, height_ = 0;
    std::string pen_, brush_, font_;
    int bkMode_ = OPAQUE, polyFillMode_ = ALTERNATE;
    COLORREF bkColor_ = 0xFFFFFF, textColor_ = 0;
    UINT textAlign_ = 0;
    POINT windowOrg_{0, 0};
    bool clipSet_ = false;
    Region clip_;
};

// The DC's recorder when it records and is not paused, else null.
inline Recorder* ActiveRecorder(DcObject& dc) {
    return dc.recordPause == 0 ? dc.recorder.get() : nullptr;
}

}  // namespace win::gdi

namespace win::gdi {
// printf-style helper for recorded lines.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Records a drawing call: its line when gdiscript can replay it exactly on
// this DC (`exact` and plain mapping, solid/dotted/null pen, counter-clockwise
// arcs), otherwise the resulting pixels of deviceBounds. Call after drawing.
void RecordDraw(DcObject& dc, const std::string& line, const RECT& deviceBounds, bool exact);
inline void Record(DcObject& dc, const std::string& line) {
    if (Recorder* r = ActiveRecorder(dc)) r->Call(dc, line);
}
}  // namespace win::gdi
