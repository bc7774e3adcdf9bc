#pragma once

class QWidget;

namespace ui {

// Gives a window an outer size (frame included) in twips, 1/1440 inch at the screen's logical
// resolution: the size the designs give their report windows. The frame is known only once the
// window system has framed the window, which may come after it is shown (a window manager frames
// a new window after the show returns); until then the size counts no frame, and once the frame
// the window reports changes, the outer size is given again (a maximized window is left as it
// is). Only a change of frame does it: a size the user gives the window stays until then.
void setOuterSizeTwips(QWidget *window, int widthTwips, int heightTwips);

} // namespace ui
