// builds
// What a records file may use: data, the tables, another folder's records, QtCore and QtSql.
#include "data/database.h"
#include "data/values.h"
#include "monthly/cost_records.h"
#include "store/phones.h"

#include <QSqlQuery>
#include <QtSql/QSqlError>

bool probeRecordsClean(data::Connection &c)
{
    monthly::deleteCharge(QString());
    return store::phones::exists(c, data::stripstring(QSqlQuery().lastError().text()));
}
