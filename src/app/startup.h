#pragma once

namespace app {

// Writes the settings defaults and shows the start-up window.
void startProgram();

} // namespace app
