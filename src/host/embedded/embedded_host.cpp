#include "host/embedded/embedded_host.h"

#include <algorithm>
#include <cstring>

void EmbeddedMatlabHost::SetVariable(const std::string& name, int rows, int columns,
                                     std::vector<double> data) {
    EmbeddedMatrix matrix;
    matrix.m = std::max(rows, 0);
    matrix.n = std::max(columns, 0);
    data.resize(static_cast<std::size_t>(matrix.m) * static_cast<std::size_t>(matrix.n), 0.0);
    matrix.data = std::move(data);
    m_workspace[name] = std::move(matrix);
}

void EmbeddedMatlabHost::SetRowVector(const std::string& name, std::vector<double> values) {
    int n = static_cast<int>(values.size());
    SetVariable(name, 1, n, std::move(values));
}

const EmbeddedMatrix* EmbeddedMatlabHost::FindVariable(const std::string& name) const {
    auto it = m_workspace.find(name);
    return it == m_workspace.end() ? nullptr : &it->second;
}

bool EmbeddedMatlabHost::RemoveVariable(const std::string& name) {
    return m_workspace.erase(name) > 0;
}

void EmbeddedMatlabHost::EvalString(const char* text) {
    std::string command = text ? text : "";
    if (m_hook)
        m_hook(command);
    else
        m_commands.push_back(std::move(command));
}

// Only the column count limits a copy, as with MATLAB's own arrays: a column
// vector gives one value, a matrix the first values of its column-major data.
int EmbeddedMatlabHost::ReadBaseArray(const char* name, int n, double* dst) {
    auto it = m_workspace.find(name ? name : "");
    if (it == m_workspace.end()) return -1;
    const EmbeddedMatrix& a = it->second;
    int k = std::min(n, a.n);
    k = std::min<long long>(k, static_cast<long long>(a.data.size()));
    if (k > 0 && dst) std::memcpy(dst, a.data.data(), static_cast<std::size_t>(k) * sizeof(double));
    return 1;
}

int EmbeddedMatlabHost::WriteBaseArray(const char* name, int n, const double* src) {
    auto it = m_workspace.find(name ? name : "");
    if (it == m_workspace.end()) return -1;
    EmbeddedMatrix& a = it->second;
    int k = std::min(n, a.n);
    k = std::min<long long>(k, static_cast<long long>(a.data.size()));
    if (k > 0 && src) std::memcpy(a.data.data(), src, static_cast<std::size_t>(k) * sizeof(double));
    return 1;
}
