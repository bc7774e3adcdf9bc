// builds
// What a data file may use: data, QtCore and QtSql.
#include "data/values.h"

#include <QSqlQuery>

QString probeDataClean()
{
    return data::stripstring(QSqlQuery().lastQuery());
}
