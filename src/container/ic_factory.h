// The IC factory: picks the IC class from a type key, rewrites the caller's
// parameter strings into the normalised work strings that class reads, and
// creates the IC as a child window of the container.
//
// IC classes are not known here: each IC's own file registers its class by
// name (RegisterICClass, or an ICClassRegistration object), and the factory's
// table names the class of every key.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "container/kind_description.h"
#include "platform/gdi/wintypes.h"

constexpr int kParameterCount = 8;            // p1 .. p8
constexpr std::size_t kWorkStringSize = 256;  // each of P1 .. P8; longer texts are cut
constexpr int kMaxCreateICStrings = 5;        // no class takes more than P1 .. P5

// Creates an IC: P holds the first k work strings of the row.
using ICCreateFunction = std::function<void(const char* const* P, win::HWND parent, int id)>;

// Registers (or replaces) the class of that name, taking k work strings.
void RegisterICClass(const char* className, int k, ICCreateFunction create);
// Removes a registration (tests restore what they replaced).
void UnregisterICClass(const char* className);
bool IsICClassRegistered(const char* className);

// One row of the key table.
struct ICFactoryRow {
    const char* key;
    const char* className;
    int k;
};
// The rows are the kinds' descriptions (kind_description.h), in their order.
constexpr int kFactoryRowCount = kKindCount;
ICFactoryRow GetFactoryRow(int index);  // 0 .. kFactoryRowCount - 1

struct ICWorkStrings {
    char P[kParameterCount][kWorkStringSize];
};

// Copies p1 .. p8 into the work strings (null reads as empty) and applies the
// common rewrite and the rewrites of the row that ICName matches. Returns the
// row's index, or -1 when no key matches (the work strings then hold the
// copies with the common rewrite).
int NormalizeICParameters(const char* ICName, const char* const p[kParameterCount],
                          ICWorkStrings* work);

// Normalises the strings and, when a key matches and its class is
// registered with the row's k, creates the IC with P1 .. Pk. Always 1.
int CreateICFromKey(win::HWND containerWindow, const char* ICName, int id, const char* p1,
                    const char* p2, const char* p3, const char* p4, const char* p5, const char* p6,
                    const char* p7, const char* p8);

// True for a live window.
bool IsContainerWindow(win::HWND hwnd);

// The usual creator of an IC class T with k work strings: a new T whose
// CreateIC(P1 .. Pk, parent, id) makes its window. The object belongs to its
// window from then on; when no window came into being nothing would ever
// destroy it, so it is deleted at once.
template <class T, std::size_t... I>
void CreateICWithStrings(const char* const* P, win::HWND parent, int id,
                         std::index_sequence<I...>) {
    // Without a container window (a control its host has closed) the IC's
    // window cannot be made, and a failed creation takes the object with it
    // (it belongs to its window): nothing is created then.
    if (!IsContainerWindow(parent)) return;
    T* ic = new T;
    ic->CreateIC(P[I]..., parent, id);
    if (!ic->m_hWnd) delete ic;
}

template <class T, int K>
void CreateICOfClass(const char* const* P, win::HWND parent, int id) {
    static_assert(K >= 1 && K <= kMaxCreateICStrings);
    CreateICWithStrings<T>(P, parent, id, std::make_index_sequence<K>{});
}

// A static object of this type in an IC's file registers the class:
//   static ICClassRegistration<CICMeter, 3> registration("CICMeter");
template <class T, int K>
struct ICClassRegistration {
    explicit ICClassRegistration(const char* className) {
        RegisterICClass(className, K, &CreateICOfClass<T, K>);
    }
};
