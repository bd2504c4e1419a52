// The standard control classes ("EDIT", "tooltips_class32", "BUTTON", the
// dialog class ...) are registered by the standard controls. The window
// layer calls RegisterStandardControlClasses() once, before the first lookup
// of a class name, so that a window of a standard class can be created by
// name whether or not any other part of the controls is used.
// standard_classes.cpp defines it; the standard controls add their
// registration calls there.
#pragma once

namespace win {

void RegisterStandardControlClasses();

}  // namespace win
