// An input IC's command as the container keeps track of it: the kind of the
// IC being made (which the IC keeps, so that a failing command's message can
// name whose command it was), and a command cut when the IC is made (the
// script is warned once the addIC2Container call is done).
#pragma once

#include <cstddef>

// Copies the command src into dst (size bytes) as CopyBoundedText does,
// and notes it when the command does not fit: the IC being made warns the
// script (Velmora:commandTruncated).
void KeepICCommand(char* dst, std::size_t size, const char* src);

// The type key ("Button", "Knob", ...) of the IC that CreateICFromKey is
// making, or "" outside it: a literal that lives as long as the process.
const char* CreatingICKind();

// CreateICFromKey's scope for making one IC: CreatingICKind names it, and a
// command cut meanwhile is a warning for the script when the scope ends.
class ICCreation {
  public:
    ICCreation(const char* kind, int id);
    ~ICCreation();
    ICCreation(const ICCreation&) = delete;
    ICCreation& operator=(const ICCreation&) = delete;

  private:
    const char* m_previousKind;
    bool m_previousCut;
    int m_id;
};
