#include "draw/kept_objects.h"

using namespace win;

namespace {

struct PenKey {
    int style, width;
    COLORREF colour;
    bool operator==(const PenKey&) const = default;
};

// Filled in order, then replaced oldest first.
template <typename Key, typename Handle, int N>
class KeptSet {
  public:
    template <typename Create>
    Handle Get(const Key& key, Create create) {
        for (int i = 0; i < used_; ++i)
            if (keys_[i] == key) return handles_[i];
        Handle made = create();
        if (!made) return nullptr;
        if (handles_[next_]) DeleteObject(handles_[next_]);
        keys_[next_] = key;
        handles_[next_] = made;
        if (used_ < N) ++used_;
        next_ = (next_ + 1) % N;
        return made;
    }
    void Release() {
        for (int i = 0; i < used_; ++i) {
            DeleteObject(handles_[i]);
            handles_[i] = nullptr;
        }
        used_ = next_ = 0;
    }
    int Count() const { return used_; }

  private:
    Key keys_[N]{};
    Handle handles_[N]{};
    int used_ = 0, next_ = 0;
};

KeptSet<PenKey, HPEN, kKeptPens> g_pens;
KeptSet<COLORREF, HBRUSH, kKeptBrushes> g_brushes;

}  // namespace

HPEN KeptPen(int style, int width, COLORREF colour) {
    return g_pens.Get(PenKey{style, width, colour},
                      [&] { return CreatePen(style, width, colour); });
}

HBRUSH KeptBrush(COLORREF colour) {
    return g_brushes.Get(colour, [&] { return CreateSolidBrush(colour); });
}

void ReleaseKeptObjects() {
    g_pens.Release();
    g_brushes.Release();
}

int KeptPenCount() {
    return g_pens.Count();
}

int KeptBrushCount() {
    return g_brushes.Count();
}
