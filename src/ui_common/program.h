#pragma once

#include <functional>

// Ending the program at once (File > Exit, the set-up's Cancel): no window's own close handling
// runs and no pending timer fires. Tests put a recorder in its place.
namespace ui {

void endProgram();
void setProgramEnder(std::function<void()> ender);

} // namespace ui
