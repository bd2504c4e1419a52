// One panel, built the same way over our platform layer on Linux and over
// the real Win32 on Windows: the addIC2Container calls, then setICValue
// calls. `hasText` marks the instruments that draw text, whose pixels come
// from two different font engines and are compared with a tolerance.
#pragma once

#include <string>
#include <vector>

#include "container/kind_description.h"

struct PanelIC {
    const char* key;
    int id;
    const char* p[8];
    bool hasText;
};

struct PanelValue {
    int id, m;
    double v;
};

constexpr int kPanelWidth = 1000;
constexpr int kPanelHeight = 620;

// One instrument of every kind. The Images name their picture files by name
// only: the panel program writes them into its output folder and gives the
// instruments their paths there (a BMP and a JPEG shown stretched, a BMP
// whose header declares more pixels than the decoders accept).
constexpr PanelIC kPanelICs[] = {
    {"LED", 1, {"10,10,120,40", "0,10,6,1", "3.5"}, true},
    {"Progress", 2, {"140,10,200,30", "1,12,0,15", "42.9"}, true},
    {"Progress", 3, {"350,10,40,120", "3,9,10,7", "65"}, true},
    {"LAMP", 4, {"400,10,60,60", "1,12,8"}, false},
    {"Meter", 5, {"10,60,140,140", "8,8,15,1,12,1,1,0", "0,100,25,10,12,6,1"}, true},
    {"Knob", 6, {"160,60,120,120", "", ""}, true},
    {"Button", 7, {"290,140,90,36", "12,1,0", "Off/On", "0,6316128,0,2", "toggled"}, true},
    {"Arrow", 8, {"400,80,60,40", "0,12,1"}, false},
    {"EdgeLine", 9, {"10,210,540,80", "1,8,15"}, false},
    {"RMeter", 10, {"480,10,160,160", "5,5,15,0,12,8", "0,100,40,60,80,1,0"}, true},
    {"RSwitch", 11, {"660,10,100,100", "4,6,9,1,12,4", "1,3"}, true},
    {"Tempature", 12, {"780,10,60,200", "30,10,10,10", "15,7,12,0,10,0,1"}, true},
    {"DigitalMeter", 13, {"860,10,80,220", "0,0,0,0", "15,7,12,0,10,0,0"}, true},
    {"ScrollBar", 14, {"560,200,200,20", "0,12,7,1,0,15,10,5", "0,100,25,0,1,1"}, false},
    {"XButton", 15, {"10,300,300,30", "10,1,0", "Off#Slow#Fast", "0,7,0,1,3,0"}, true},
    {"Select", 16, {"320,300,200,60", "10,1,0", "one#two#three#four", "3,15,0,4,2"}, true},
    {"Digital", 17, {"560,240,100,30", "12,1,0", "100,0,1,50"}, true},
    {"GeoButton", 18, {"680,240,120,120", "12,1,0", "1,2,3,4,5,6,7", "12,7,0,2"}, true},
    {"Font", 19, {"820,250,160,48", "12,1,0", "Voltage", "0,7,0,1"}, true},
    {"WaveForm", 20, {"10,380,305,200", "40,0,100,15,1,9", "-100,100"}, true},
    {"Gird", 21, {"330,380,300,200", "1,3,40,22,18,4,9", "Time,Volt,Amp"}, true},
    {"COMBOX", 22, {"660,400,90,24", "10,0,0,2", "10,20,50"}, true},
    {"EDIT", 23, {"660,440,120,24", "16,0,0", "12.5"}, true},
    {"Image", 24, {"810,310,84,58", "0", "panel_picture.bmp"}, false},
    {"Image", 25, {"900,310,90,70", "0", "panel_picture.jpg"}, false},
    {"Image", 26, {"810,390,84,58", "0", "panel_huge.bmp"}, false},
    // Clear of the others: overlapping siblings show on the screen in the
    // order they were painted, in a printed picture in their z-order.
    {"AppButton", 27, {"820,480,60,40", "3", "0,7,0,1"}, false},
};
constexpr PanelValue kPanelValues[] = {
    {2, 0, 70},
    {5, 0, 40},
    {6, 0, 30},
    {4, 0, 1},
};

// The panel's instruments: those above, and one of every kind they leave
// out, made from its description's example where the example puts it (ids
// from 100; its text is compared with the tolerance).
inline const std::vector<PanelIC>& PanelICs() {
    int id = 100;
    static const std::vector<PanelIC> ics =
        WithEveryKind(std::vector<PanelIC>(std::begin(kPanelICs), std::end(kPanelICs)),
                      [&id](const KindDescription& kind) {
                          PanelIC ic{kind.key, id++, {}, true};
                          for (std::size_t i = 0; i < kind.example.size(); ++i)
                              ic.p[i] = kind.example[i];
                          return ic;
                      });
    return ics;
}
