// The module's list of class factories, kept the same way on every platform:
// each factory joins it when made and leaves it when destroyed, and the
// module registers and finds its classes through it.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ole/factory.h"

namespace win {

namespace {

std::vector<COleObjectFactory*>& Factories() {
    static std::vector<COleObjectFactory*> factories;
    return factories;
}

}  // namespace

COleObjectFactory::COleObjectFactory(REFCLSID clsid, const char* progid, CreateFunction create,
                                     RegistryFunction updateRegistry)
    : m_clsid(clsid),
      m_progid(progid),
      m_create(std::move(create)),
      m_updateRegistry(std::move(updateRegistry)) {
    Factories().push_back(this);
}

COleObjectFactory::~COleObjectFactory() {
    auto& list = Factories();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

BOOL COleObjectFactory::UpdateRegistry(BOOL registering) {
    return m_updateRegistry ? m_updateRegistry(registering) : TRUE;
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL registering) {
    for (COleObjectFactory* f : Factories())
        if (!f->UpdateRegistry(registering)) return FALSE;
    return TRUE;
}

COleObjectFactory* COleObjectFactory::Find(REFCLSID clsid) {
    for (COleObjectFactory* f : Factories())
        if (f->m_clsid == clsid) return f;
    return nullptr;
}

}  // namespace win
