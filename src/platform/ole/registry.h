// The registry of classes and type libraries: a per-user text file (by
// default $XDG_CONFIG_HOME/velmora/registry, or ~/.config/velmora/registry),
// which self-registration writes and class creation by ProgID reads. Keys are
// backslash-separated paths ("HKEY_CLASSES_ROOT\CLSID\{...}") compared
// ignoring case; each key holds named string values, "" being the default
// value.
//
// The file is text, one section per key:
//   [HKEY_CLASSES_ROOT\VELMORA.VelmoraCtrl.1\CLSID]
//   @="{...}"
//   "ThreadingModel"="Apartment"
// with \\, \" and \n escapes in the quoted texts.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ole/guid.h"

namespace win {

constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT";

// Moves the registry to another file ("" returns to the default); for tests
// and for hosts that keep their own.
void SetRegistryFilePath(const std::string& path);
// The file in use; "" when no location can be found (no XDG_CONFIG_HOME and
// no HOME).
std::string GetRegistryFilePath();

// Called before every save; returning false makes the save fail. Null removes
// it. For tests of what a failed registration does.
void SetRegistrySaveHook(std::function<bool()> hook);

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class RegistryFile {
  public:
    // Reads the file; a file that does not exist is an empty registry. False
    // when it exists and cannot be read, or no location can be found.
    bool Load();
    // Writes the whole registry in place of the file (through a temporary file
    // and a rename, creating the folder when needed). False on any failure.
    bool Save() const;

    void SetValue(const std::string& key, const std::string& name, const std::string& data);
    std::optional<std::string> GetValue(const std::string& key, const std::string& name = "") const;
    bool KeyExists(const std::string& key) const;  // also when only keys below it exist
    void DeleteTree(const std::string& key);       // the key and every key below it
    // Deletes the key when nothing is below it and it holds no values.
    void DeleteIfEmpty(const std::string& key);
    std::vector<std::string> Keys() const;

  private:
    std::map<std::string, std::map<std::string, std::string, CaseInsensitiveLess>,
             CaseInsensitiveLess>
        m_keys;
};

// Registry key paths of the classes root.
std::string ClassRegistryKey(REFGUID clsid);               // HKEY_CLASSES_ROOT\CLSID\{...}
std::string TypeLibRegistryKey(REFGUID libid);             // HKEY_CLASSES_ROOT\TypeLib\{...}
std::string InterfaceRegistryKey(REFGUID iid);             // HKEY_CLASSES_ROOT\Interface\{...}
std::string ProgIDRegistryKey(const std::string& progid);  // HKEY_CLASSES_ROOT\<progid>

}  // namespace win
