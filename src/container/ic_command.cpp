#include "container/ic_command.h"

#include <cstring>
#include <string>

#include "container/ic_support.h"
#include "container/matlab_host.h"

namespace {

const char* g_creatingKind = "";
bool g_commandCut = false;

}  // namespace

void KeepICCommand(char* dst, std::size_t size, const char* src) {
    CopyBoundedText(dst, size, src);
    if (src && size > 0 && std::strlen(src) > size - 1) g_commandCut = true;
}

const char* CreatingICKind() {
    return g_creatingKind;
}

ICCreation::ICCreation(const char* kind, int id)
    : m_previousKind(g_creatingKind), m_previousCut(g_commandCut), m_id(id) {
    g_creatingKind = kind ? kind : "";
    g_commandCut = false;
}

ICCreation::~ICCreation() {
    if (g_commandCut) {
        // Every input IC keeps 63 characters (its command's buffer).
        std::string message = std::string("addIC2Container: the command of ") + g_creatingKind +
                              " " + std::to_string(m_id) +
                              " is longer than 63 characters; only its first 63 are kept. "
                              "Put the work in a function and give its call as the command.";
        WarnMatlabHost("Velmora:commandTruncated", message.c_str());
    }
    g_creatingKind = m_previousKind;
    g_commandCut = m_previousCut;
}
