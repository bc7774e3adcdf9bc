#pragma once

#include "data/database.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace data {

// Reads the columns of a row by position, in the order a row's reader names them, and gives the
// same names for the statement's column list: the statement and the positions it is read at come
// from one reader, so they cannot disagree. A reader is a function of a ColumnReader that builds
// its row with designated initializers, `{.month = r("month"), .year = r("year")}`, whose values
// are taken in the order written.
class ColumnReader
{
public:
    // The columns a reader takes, in its order, as a statement lists them ("month, year").
    template <class Reader> static QString columnsOf(Reader reader)
    {
        ColumnReader names(nullptr);
        reader(names);
        return names.m_names.join(QLatin1String(", "));
    }

    explicit ColumnReader(const QSqlQuery &q) : m_query(&q) {}

    // The current row of the query, as the reader builds it.
    template <class Reader> auto row(Reader reader)
    {
        m_next = 0;
        return reader(*this);
    }

    // The next column's text (NULL as ""); while names are gathered, the name is kept instead.
    QString operator()(const char *column)
    {
        if (!m_query) {
            m_names << QLatin1String(column);
            return {};
        }
        return text(*m_query, m_next++);
    }

private:
    explicit ColumnReader(std::nullptr_t) : m_query(nullptr) {}
    const QSqlQuery *m_query;
    int m_next = 0;
    QStringList m_names;
};

} // namespace data
