// The module's resources on Windows: the module carries them in its resource
// section (strings, dialogs, icons, bitmaps, the version block and the type
// library, made from res/ by windows/res), where the system finds them by
// id, so there is nothing to register at start-up.
#include "control/module_resources.h"

void EnsureModuleResources() {}
