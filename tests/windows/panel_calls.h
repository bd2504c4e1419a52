// One panel, built the same way over our platform layer on Linux and over
// the real Win32 on Windows: the addIC2Container calls, then setICValue
// calls. `hasText` marks the instruments that draw text, whose pixels come
// from two different font engines and are compared with a tolerance.
#pragma once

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

constexpr int kPanelWidth = 560;
constexpr int kPanelHeight = 300;

constexpr PanelIC kPanelICs[] = {
    {"LED", 1, {"10,10,120,40", "0,10,6,1", "3.5"}, true},
    {"Progress", 2, {"140,10,200,30", "1,12,0,15", "42.9"}, true},
    {"Progress", 3, {"350,10,40,120", "3,9,10,7", "65"}, true},
    {"Lamp", 4, {"400,10,60,60", "1,12,8"}, false},
    {"Meter", 5, {"10,60,140,140", "8,8,15,1,12,1,1,0", "0,100,25,10,12,6,1"}, true},
    {"Knob", 6, {"160,60,120,120", "", ""}, true},
    {"Button", 7, {"290,140,90,36", "12,1,0", "Off/On", "0,6316128,0,2", "toggled"}, true},
    {"Arrow", 8, {"400,80,60,40", "0,12,1"}, false},
    {"EdgeLine", 9, {"10,210,540,80", "1,8,15"}, false},
};

constexpr PanelValue kPanelValues[] = {
    {2, 0, 70},
    {5, 0, 40},
    {6, 0, 30},
    {4, 0, 1},
};
