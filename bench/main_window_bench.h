#pragma once

#include "reference.h"

#include <QHash>
#include <QList>
#include <QString>

class QListWidget;
class QWidget;

// The main window as the bench drives it, for the entries of the fill, the choices, the removals
// and the start-up.
namespace bench {

QListWidget *mainList(QWidget *main, const char *name);
// The user list's shown columns.
QList<QWidget *> userColumns(QWidget *main);
// The main window shown, its own fill held back.
QWidget *openMainWindowForFill();
// The fill, as its timer runs it.
void runMainWindowFill(QWidget *main);
// Why the main window differs from the reference (empty when it does not).
QString checkMainWindow(QWidget *main, const QHash<QString, reference::User> &expected, const QString &coId,
                        const QString &accId, bool byGroup);

class Run;
// The fill's floor: the plainest statements that give the user list (with `companies`, the first
// company and its first account too), its figures checked against `expected`.
double userListFloor(Run &run, const QHash<QString, reference::User> &expected, bool companies);

} // namespace bench
