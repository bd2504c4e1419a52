// Ids of the module's resources (res/).
#pragma once

constexpr unsigned IDS_VELMORA = 1;                // "Velmora Control"
constexpr unsigned IDS_VELMORA_PPG = 2;            // "Velmora Property Page"
constexpr unsigned IDS_VELMORA_PPG_CAPTION = 200;  // "General"
constexpr unsigned IDD_ABOUTBOX_VELMORA = 100;
constexpr unsigned IDD_PROPPAGE_VELMORA = 200;
constexpr unsigned IDB_VELMORA = 1;             // toolbox bitmap, 16 x 15
constexpr unsigned IDB_CHECKBOX_EMPTY = 362;    // the Select IC's check box, 12 x 13
constexpr unsigned IDB_CHECKBOX_CROSSED = 363;  // the same box with a cross
constexpr unsigned IDI_ABOUTDLL = 128;          // About box icon, 32 x 32 and 16 x 16
constexpr unsigned IDI_ABOUT_LAMP = 20037;      // second About box icon, 32 x 32
