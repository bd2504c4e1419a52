#include "platform/ole/registry.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace win {

namespace {

std::string g_registryOverride;
std::function<bool()> g_saveHook;

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// The quoted text starting at line[pos] (pos at the opening quote); pos ends
// after the closing quote. None when the text is not closed.
std::optional<std::string> Unquote(const std::string& line, std::size_t& pos) {
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c == '\\' && pos + 1 < line.size()) {
            char next = line[++pos];
            out += next == 'n' ? '\n' : next;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

bool IsBelow(const std::string& key, const std::string& parent) {
    return key.size() > parent.size() &&
           strncasecmp(key.c_str(), parent.c_str(), parent.size()) == 0 &&
           key[parent.size()] == '\\';
}

}  // namespace

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

void SetRegistryFilePath(const std::string& path) {
    g_registryOverride = path;
}

std::string GetRegistryFilePath() {
    if (!g_registryOverride.empty()) return g_registryOverride;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/velmora/registry";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.config/velmora/registry";
    return "";
}

void SetRegistrySaveHook(std::function<bool()> hook) {
    g_saveHook = std::move(hook);
}

bool RegistryFile::Load() {
    m_keys.clear();
    std::string path = GetRegistryFilePath();
    if (path.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return !ec;
    std::ifstream in(path);
    if (!in) return false;
    std::string line, key;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            std::size_t end = line.rfind(']');
            key = end == std::string::npos ? "" : line.substr(1, end - 1);
            if (!key.empty()) m_keys[key];
            continue;
        }
        if (key.empty()) continue;
        std::size_t pos = 0;
        std::string name;
        if (line[0] == '@') {
            pos = 1;
        } else {
            auto quoted = Unquote(line, pos);
            if (!quoted) continue;  // an unreadable line is skipped
            name = *quoted;
        }
        if (pos >= line.size() || line[pos] != '=') continue;
        ++pos;
        auto data = Unquote(line, pos);
        if (data) m_keys[key][name] = *data;
    }
    return !in.bad();
}

bool RegistryFile::Save() const {
    if (g_saveHook && !g_saveHook()) return false;
    std::string path = GetRegistryFilePath();
    if (path.empty()) return false;
    std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return false;
    }
    std::ostringstream text;
    text << "; Velmora registry\n";
    for (const auto& [key, values] : m_keys) {
        text << "\n[" << key << "]\n";
        for (const auto& [name, data] : values) {
            if (name.empty())
                text << "@=";
            else
                text << '"' << Escape(name) << "\"=";
            text << '"' << Escape(data) << "\"\n";
        }
    }
    std::string temporary = path + ".tmp." + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return false;
        out << text.str();
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

void RegistryFile::SetValue(const std::string& key, const std::string& name,
                            const std::string& data) {
    m_keys[key][name] = data;
}

std::optional<std::string> RegistryFile::GetValue(const std::string& key,
                                                  const std::string& name) const {
    auto k = m_keys.find(key);
    if (k == m_keys.end()) return std::nullopt;
    auto v = k->second.find(name);
    if (v == k->second.end()) return std::nullopt;
    return v->second;
}

bool RegistryFile::KeyExists(const std::string& key) const {
    if (m_keys.count(key)) return true;
    for (const auto& entry : m_keys)
        if (IsBelow(entry.first, key)) return true;
    return false;
}

void RegistryFile::DeleteTree(const std::string& key) {
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (strcasecmp(it->first.c_str(), key.c_str()) == 0 || IsBelow(it->first, key))
            it = m_keys.erase(it);
        else
            ++it;
    }
}

void RegistryFile::DeleteIfEmpty(const std::string& key) {
    auto it = m_keys.find(key);
    if (it == m_keys.end() || !it->second.empty()) return;
    for (const auto& entry : m_keys)
        if (IsBelow(entry.first, key)) return;
    m_keys.erase(it);
}

std::vector<std::string> RegistryFile::Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : m_keys) keys.push_back(entry.first);
    return keys;
}

std::string ClassRegistryKey(REFGUID clsid) {
    return std::string(kClassesRoot) + "\\CLSID\\" + StringFromGUID(clsid);
}
std::string TypeLibRegistryKey(REFGUID libid) {
    return std::string(kClassesRoot) + "\\TypeLib\\" + StringFromGUID(libid);
}
std::string InterfaceRegistryKey(REFGUID iid) {
    return std::string(kClassesRoot) + "\\Interface\\" + StringFromGUID(iid);
}
std::string ProgIDRegistryKey(const std::string& progid) {
    return std::string(kClassesRoot) + "\\" + progid;
}

}  // namespace win
