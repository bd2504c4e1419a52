// Registration of the standard control classes (see standard_classes.h). The
// standard controls add one call here per class they provide.
#include "platform/user/standard_classes.h"

#include "platform/user/dialog.h"

namespace win {

// "EDIT", "tooltips_class32", the popup-menu window, the scroll-bar hooks,
// the dialog class, "STATIC" and "BUTTON" (platform/user/dialog.h).
void RegisterStandardControlClasses() {
    RegisterStandardControls();
}

}  // namespace win
