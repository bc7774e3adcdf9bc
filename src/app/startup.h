#pragma once

namespace app {

// Lets the windows below the hub make the main window when they ask for it while it is closed.
void installMainWindowMaker();

// Writes the settings defaults and shows the start-up window.
void startProgram();

} // namespace app
