#pragma once
// The program's icon, rendered from its drawing at build time in every size
// that the window, the task bar and the file manager use.
#include <QIcon>

namespace app {

QIcon ProgramIcon();

}  // namespace app
