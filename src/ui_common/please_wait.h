#pragma once

#include <QString>

// The please-wait window (BuildAcc): a message line, a fixed line and a progress bar.
namespace ui {

enum class PleaseWaitClosing { SelfClosing, Held };
// Sets the message line and shows the window; a self-closing show closes it 750 ms later, a
// held one stays up until HidePleaseWait (and switches off an earlier self-close).
void ShowPleaseWait(const QString &message, PleaseWaitClosing closing, bool hideBar);
// Hides the window (it stays in existence) and sets its bar to 0.
void HidePleaseWait();
// Sets the bar of a held please-wait window; values outside 0..100 take the nearer bound.
void setPleaseWaitProgress(double value);

} // namespace ui
