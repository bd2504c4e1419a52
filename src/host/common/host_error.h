// The one error a script host's C++ side throws: a message that names the
// function and what is wrong, and a stable identifier ("Velmora:...") that
// each host turns into its own kind of error (an Octave error identifier, a
// Python exception class).
#pragma once

#include <stdexcept>
#include <string>

class HostError : public std::runtime_error {
  public:
    HostError(const char* identifier, const std::string& message)
        : std::runtime_error(message), m_identifier(identifier) {}
    const char* Identifier() const { return m_identifier; }

  private:
    const char* m_identifier;  // a literal, "Velmora:..."
};
