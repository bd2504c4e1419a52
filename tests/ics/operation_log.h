// Records, in order, the container's operated notices and the commands an IC
// runs, each with the IC's value (channel 0) at that moment, so that tests
// see the order of state change, notice and command.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "container/command_block.h"
#include "ic_panel.h"

class OperationLog {
  public:
    using Format = std::function<std::string(double)>;
    OperationLog(ICPanel& panel, int id, Format format = &Plain)
        : m_panel(panel), m_id(id), m_format(std::move(format)) {
        s_current = this;
        m_container = panel.container();
        m_previous = reinterpret_cast<win::WNDPROC>(win::SetWindowLongPtrA(
            m_container, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&ContainerProc)));
        panel.host().SetCommandHook(
            [this](const std::string& text) { events.push_back("command " + text + Value()); });
    }
    ~OperationLog() {
        if (win::IsWindow(m_container))
            win::SetWindowLongPtrA(m_container, win::GWLP_WNDPROC,
                                   reinterpret_cast<win::LONG_PTR>(m_previous));
        m_panel.host().SetCommandHook(nullptr);
        s_current = nullptr;
    }
    OperationLog(const OperationLog&) = delete;
    OperationLog& operator=(const OperationLog&) = delete;

    std::vector<std::string> events;

    // The value as an ostream writes it ("2", "0.5").
    static std::string Plain(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

  private:
    std::string Value() { return " " + m_format(m_panel.ctrl().getICValue(m_id, 0)); }
    static win::LRESULT ContainerProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam,
                                      win::LPARAM lParam) {
        OperationLog* log = s_current;
        if (msg == win::WM_COMMAND && lParam == ICNOTIFY_OPERATED)
            log->events.push_back("notice " + std::to_string(wParam) + log->Value());
        return win::CallWindowProcA(log->m_previous, hwnd, msg, wParam, lParam);
    }

    static inline OperationLog* s_current = nullptr;
    ICPanel& m_panel;
    int m_id;
    Format m_format;
    win::HWND m_container = nullptr;
    win::WNDPROC m_previous = nullptr;
};
