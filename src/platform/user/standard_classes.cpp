// Registration of the standard control classes (see standard_classes.h). The
// standard controls add one call here per class they provide.
#include "platform/user/standard_classes.h"

namespace win {

void RegisterStandardControlClasses() {}

}  // namespace win
