#include "app/startup.h"

#include "data/settings.h"

namespace app {

void startProgram() { data::settings::ensureDefaults(); }

} // namespace app
