#pragma once

namespace app {

// Lets the windows below the hub make the main window when they ask for it while it is closed.
void installMainWindowMaker();

// The settings step of the start-up: writes the settings defaults, reports a lost key file, and
// protects a dealer password typed into the settings file by hand. Each failure is said once, and
// the program goes on.
void settingsStep();

// The settings step, then the start-up window.
void startProgram();

} // namespace app
