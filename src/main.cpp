/*
 * Creates the Qt application, names it and its organization, runs startup, then the event loop.
 */
#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Airsteward"));
    QApplication::setOrganizationName(QStringLiteral("Airsteward"));
    app::startProgram();
    return app.exec();
}
