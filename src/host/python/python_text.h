// Texts between Python and the control. The control's texts are
// Windows-1252 bytes (as a BSTR turned into ANSI text): a str is encoded so,
// a character the code page lacks becoming '?' as the system's conversion
// makes it, and a text ends at its first NUL. Texts come back decoded the
// same way, so every text the code page holds makes the round trip.
#pragma once

#include <Python.h>

#include <string>

// False with a Python error set when the object is not a str.
bool TextFromPython(PyObject* object, std::string* text);
// A new str; null with a Python error set when out of memory.
PyObject* TextToPython(const std::string& text);
