// A container without windows: the ICs are handlers keyed by id that serve
// command codes the way IC windows do, and every send and repaint is recorded.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "container/array_pool.h"
#include "container/command_block.h"
#include "container/dispatch_methods.h"
#include "container/truncate.h"

struct SentCommand {
    int id;
    int code;
    int lParam;
    bool operator==(const SentCommand&) const = default;
};

class FakeContainer : public ICContainerOps {
  public:
    using Handler = std::function<void(int code, int lParam)>;
    std::map<int, Handler> ics;
    std::vector<SentCommand> sent;
    int repaints = 0;
    // The container's paint refreshes every listed IC, as the control's does.
    int nICCount = 0;
    int ICIds[kMaxICCount] = {};

    void SendICCommand(int id, int code, int lParam) override {
        sent.push_back({id, code, lParam});
        auto it = ics.find(id);
        if (it != ics.end()) it->second(code, lParam);
    }
    void RepaintContainer() override {
        ++repaints;
        DispatchRefreshICs(*this, nICCount, ICIds);
    }
    win::HWND GetContainerWindow() const override { return reinterpret_cast<win::HWND>(0x77); }
};

// An IC with numeric channels 0 .. 2 that serves ICCMD_GETVALUE and
// ICCMD_SETVALUE; refreshes are counted.
struct ValueIC {
    double channels[3] = {0, 0, 0};
    int refreshes = 0;
    void operator()(int code, int lParam) {
        double a, b;
        GetCommandValues(&a, &b, nullptr, nullptr);
        if (code == ICCMD_GETVALUE) {
            int m = TruncateToInt(a);
            if (m >= 0 && m < 3)
                SetCommandValues(channels[m], channels[m], channels[m], channels[m]);
        } else if (code == ICCMD_SETVALUE) {
            int m = TruncateToInt(b);
            if (m >= 0 && m < 3) channels[m] = a;
        } else if (code == ICCMD_REFRESH && lParam == ICCMD_REFRESH) {
            ++refreshes;
        }
    }
};

// An IC with one array, answering the array commands the way a waveform does.
struct ArrayIC {
    int slot = -1;
    int ends = 0;
    double valuesAtEnd[4] = {};
    ~ArrayIC() {
        if (slot != -1) FreeArraySlot(slot);
    }
    void operator()(int code, int) {
        if (code == ICCMD_GETARRAY) {
            SetCommandValues(slot, slot, slot, slot);
        } else if (code == ICCMD_SETARRAY_BEGIN) {
            if (slot == -1) {
                slot = AllocArraySlot();
                if (slot != -1) MarkArraySlotUsed(slot);
            }
            SetCommandValues(slot, slot, slot, slot);
        } else if (code == ICCMD_SETARRAY_END) {
            ++ends;
            GetCommandValues(&valuesAtEnd[0], &valuesAtEnd[1], &valuesAtEnd[2], &valuesAtEnd[3]);
        }
    }
};
