#pragma once

// The dealer's side of the floors of the dealer link: a plain connection to the dealer test
// server through Qt's ODBC driver, forward-only reads, sharing nothing with the program's data
// layer but the connection text the settings give.

#include "bench.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class frmMain;

namespace bench {

// The main window shown and filled for the bench company's account, whose context the dealer
// link's windows read.
frmMain *filledMainWindow(Run &run);

// Points the fixture at the dealer test server; false (with a row saying so) without one.
bool useDealerServer(Run &run, Row *skipped);

class DealerFloor
{
public:
    DealerFloor();
    ~DealerFloor();
    DealerFloor(const DealerFloor &) = delete;
    DealerFloor &operator=(const DealerFloor &) = delete;

    // One statement with its values bound; fails the bench when it fails.
    QSqlQuery exec(const QString &sql, const QVariantList &binds = {});

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace bench
