// A reentrant tokenizer with the standard library's strtok rules for a
// one-character separator: a run of separators counts as one, leading and
// trailing separators produce no field, so empty fields hold no position
// ("1,,3" has two fields). It splits a caller's work buffer in place and keeps
// its position in itself, not in hidden global state.
#pragma once

class FieldTokenizer {
  public:
    FieldTokenizer(char* buffer, char separator) : m_next(buffer), m_separator(separator) {}

    // The next field (terminated inside the buffer), or null when none is left;
    // once null, always null.
    char* Next() {
        if (!m_next) return nullptr;
        char* p = m_next;
        while (*p == m_separator) ++p;
        if (*p == '\0') {
            m_next = nullptr;
            return nullptr;
        }
        char* field = p;
        while (*p != '\0' && *p != m_separator) ++p;
        if (*p == '\0') {
            m_next = p;
        } else {
            *p = '\0';
            m_next = p + 1;
        }
        return field;
    }

  private:
    char* m_next;
    char m_separator;
};
