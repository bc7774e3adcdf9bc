#include "dealer_floor.h"

#include "app/frmMain.h"
#include "data/database.h"
#include "ui_common/window_registry.h"

#include <QCoreApplication>

#include <QSqlError>

namespace bench {

frmMain *filledMainWindow(Run &run)
{
    frmMain *main = ui::openWindow<frmMain>();
    showAndSettle(main);
    while (main->accId() != run.db.accId)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return main;
}

bool useDealerServer(Run &run, Row *skipped)
{
    QString why;
    if (run.fixture().useDealerServer(&why)) return true;
    *skipped = Row{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("skipped: ") + why,
                   QStringLiteral("within 4x"), true};
    return false;
}

DealerFloor::DealerFloor()
{
    static int made = 0;
    m_name = QStringLiteral("bench-dealer-floor-%1").arg(++made);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    m_db.setDatabaseName(data::dealerConnectionText());
    if (!m_db.open()) fail(QStringLiteral("the dealer floor cannot connect: ") + m_db.lastError().text());
}

DealerFloor::~DealerFloor()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlQuery DealerFloor::exec(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) fail(QStringLiteral("the dealer floor: ") + q.lastError().text());
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec()) fail(QStringLiteral("the dealer floor: ") + q.lastError().text());
    return q;
}

} // namespace bench
