// The module's fixed ids: type library, dispatch and event interfaces, the
// control class and its property page. They never change between builds.
#pragma once

#include "platform/ole/guid.h"

// {ECFF3716-81EA-46B8-BBFC-DE3FA6085520}
constexpr win::GUID LIBID_VELMORALib = {
    0xECFF3716, 0x81EA, 0x46B8, {0xBB, 0xFC, 0xDE, 0x3F, 0xA6, 0x08, 0x55, 0x20}};
// {497B65CB-8810-47FA-8AF7-A2737D7499EC}
constexpr win::IID DIID__DVelmora = {
    0x497B65CB, 0x8810, 0x47FA, {0x8A, 0xF7, 0xA2, 0x73, 0x7D, 0x74, 0x99, 0xEC}};
// {6E524C80-0410-4FDE-97C6-ED53DA4F9C18}
constexpr win::IID DIID__DVelmoraEvents = {
    0x6E524C80, 0x0410, 0x4FDE, {0x97, 0xC6, 0xED, 0x53, 0xDA, 0x4F, 0x9C, 0x18}};
// {712749E5-5EE1-40FE-AFAE-77FBFDE70010}
constexpr win::CLSID CLSID_Velmora = {
    0x712749E5, 0x5EE1, 0x40FE, {0xAF, 0xAE, 0x77, 0xFB, 0xFD, 0xE7, 0x00, 0x10}};
// {B870A983-522F-4CF6-A563-384873A2DCEB}
constexpr win::CLSID CLSID_VelmoraPropPage = {
    0xB870A983, 0x522F, 0x4CF6, {0xA5, 0x63, 0x38, 0x48, 0x73, 0xA2, 0xDC, 0xEB}};

constexpr const char* kVelmoraCtrlProgID = "VELMORA.VelmoraCtrl.1";
constexpr const char* kVelmoraPropPageProgID = "VELMORA.VelmoraPropPage.1";
constexpr unsigned short kVelmoraLibMajor = 1;
constexpr unsigned short kVelmoraLibMinor = 0;
