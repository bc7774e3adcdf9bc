// stops with: layer_guard/qt/QtWidgets/QListWidget
// stops with: uses QtCore and QtSql only
#include <QtWidgets/QListWidget>
