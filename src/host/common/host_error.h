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

// Coordinates and positions a script may give: far beyond any screen, and
// well inside int's range.
constexpr double kMaxScriptCoordinate = 1e6;

// "within -1000000 .. 1000000", for the messages that name that limit.
inline std::string CoordinateRange() {
    return "within -1000000 .. 1000000";
}

// A text from the script quoted in a message: cut to a few dozen
// characters, so that a long wrong name does not fill the screen.
inline std::string Quote(const std::string& text) {
    constexpr std::size_t kMaxQuotedText = 40;
    // Appended piece by piece (GCC 12 warns wrongly about the operator+ form).
    std::string quoted(1, '\'');
    quoted.append(text, 0, kMaxQuotedText);
    if (text.size() <= kMaxQuotedText) return quoted.append(1, '\'');
    quoted.append("...' (");
    quoted.append(std::to_string(text.size()));
    quoted.append(" characters)");
    return quoted;
}
