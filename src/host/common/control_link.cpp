#include "host/common/control_link.h"

#include "control/velmora_app.h"
#include "platform/ole/com.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/factory.h"
#include "platform/user/user.h"

namespace {

// The host window the control is activated in: a plain top-level window of
// the control's size without a frame of its own, which the display shows as
// a normal window (with the desktop's frame on X11). Closing it closes the
// control's window.
constexpr const char* kHostWindowClass = "VelmoraHostWindow";
constexpr const char* kHostWindowTitle = "Velmora Control";

bool RegisterHostWindowClass() {
    static bool registered = false;
    if (registered) return true;
    win::WNDCLASSA wc{};
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = kHostWindowClass;
    registered = win::RegisterClassA(&wc) != 0;
    return registered;
}

template <class T>
void ReleaseInterface(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

class OleControlLink : public ControlLink {
  public:
    ~OleControlLink() override {
        if (m_object) m_object->Close();
        ReleaseInterface(m_numbers);
        ReleaseInterface(m_dispatch);
        ReleaseInterface(m_window);
        ReleaseInterface(m_object);
        if (m_host && win::IsWindow(m_host)) win::DestroyWindow(m_host);
    }

    bool Create(const win::CLSID& clsid, const ControlPlacement& at) {
        void* object = nullptr;
        if (win::CoCreateInstance(clsid, nullptr, win::CLSCTX_INPROC_SERVER, win::IID_IOleObject,
                                  &object) != win::S_OK ||
            !object)
            return false;
        m_object = static_cast<win::IOleObject*>(object);
        void* dispatch = nullptr;
        if (m_object->QueryInterface(win::IID_IDispatch, &dispatch) != win::S_OK || !dispatch)
            return false;
        m_dispatch = static_cast<win::IDispatch*>(dispatch);
        void* numbers = nullptr;
        if (m_object->QueryInterface(win::IID_INumberDispatch, &numbers) == win::S_OK)
            m_numbers = static_cast<win::INumberDispatch*>(numbers);
        void* window = nullptr;
        if (m_object->QueryInterface(win::IID_IOleWindow, &window) == win::S_OK)
            m_window = static_cast<win::IOleWindow*>(window);
        if (!RegisterHostWindowClass()) return false;
        m_host =
            win::CreateWindowExA(0, kHostWindowClass, kHostWindowTitle, win::WS_CLIPCHILDREN, at.x,
                                 at.y, at.width, at.height, nullptr, nullptr, nullptr, nullptr);
        if (!m_host) return false;
        win::RECT rect{0, 0, at.width, at.height};
        if (m_object->DoVerb(win::OLEIVERB_INPLACEACTIVATE, m_host, &rect) != win::S_OK)
            return false;
        win::ShowWindow(m_host, win::SW_SHOW);
        win::UpdateWindow(m_host);
        return true;
    }

    win::HRESULT Invoke(const MethodInfo& method, const win::VARIANT* args, win::VARIANT* result,
                        int* badArgument, std::string* description) override {
        win::DISPPARAMS params{args, static_cast<win::UINT>(method.count)};
        win::EXCEPINFO excep;
        win::UINT argErr = 0;
        win::HRESULT hr = m_dispatch->Invoke(method.dispid, &params, result, &excep, &argErr);
        if (hr != win::S_OK) {
            *badArgument = static_cast<int>(argErr);
            *description = excep.description;
        }
        return hr;
    }

    bool HasNumberCall(const MethodInfo& method) const override {
        return m_numbers && m_numbers->HasNumberCall(method.dispid) == win::S_OK;
    }

    bool InvokeNumbers(const MethodInfo& method, const double* args, double* result,
                       bool* resultIsInteger) override {
        if (!m_numbers) return false;
        win::VARTYPE type = win::VT_EMPTY;
        if (m_numbers->InvokeNumbers(method.dispid, args, static_cast<win::UINT>(method.count),
                                     result, &type) != win::S_OK)
            return false;
        *resultIsInteger = type == win::VT_I4;
        return true;
    }

    win::HWND Window() const override {
        win::HWND hwnd = nullptr;
        if (m_window && m_window->GetWindow(&hwnd) == win::S_OK && hwnd && win::IsWindow(hwnd))
            return hwnd;
        return nullptr;
    }

  private:
    win::IOleObject* m_object = nullptr;
    win::IDispatch* m_dispatch = nullptr;
    win::INumberDispatch* m_numbers = nullptr;  // null when the control has none
    win::IOleWindow* m_window = nullptr;
    win::HWND m_host = nullptr;
};

}  // namespace

std::unique_ptr<ControlLink> CreateControlLink(const std::string& progid,
                                               const ControlPlacement& placement) {
    win::CLSID clsid;
    if (win::CLSIDFromProgID(progid.c_str(), &clsid) != win::S_OK) {
        // A module that its host finds unregistered registers itself once, as
        // its installer would, and the name is looked up again.
        static bool registeredOnce = false;
        if (!registeredOnce) {
            registeredOnce = true;
            DllRegisterServer();
        }
        if (win::CLSIDFromProgID(progid.c_str(), &clsid) != win::S_OK)
            throw HostError("Velmora:unknownProgID",
                            "actxcontrol: no control is registered as " + Quote(progid));
    }
    auto link = std::make_unique<OleControlLink>();
    if (!link->Create(clsid, placement))
        throw HostError("Velmora:createFailed",
                        "actxcontrol: the control " + Quote(progid) + " could not be created");
    return link;
}

bool RegisterControlModule(bool registering) {
    return (registering ? DllRegisterServer() : DllUnregisterServer()) == win::S_OK;
}
