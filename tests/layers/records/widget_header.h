// stops with: layer_guard/qt/QtGui/QColor
// stops with: uses QtCore and QtSql only
// A header without a .cpp is compiled alone in its layer.
#pragma once

#include <QtGui/QColor>
