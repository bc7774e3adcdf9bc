#pragma once

#include <QString>

namespace bench {

// What the bench database holds. Company "Bench Co" (coId) has one account (accId) with every
// bench phone: each has its Feature row and, for every month, a "Service" Cost row and the Usage
// row that refers to it. A third of the peak minutes are odd texts (" 12", "1 2", "1e400", "",
// "NA", ...), which only a reading of the number each text starts with sums right; a few Usage
// rows refer to a phone by a text that is not its key ("07", " 7") and belong to no phone. One
// phone in ten has an open problem, one in seven a solved one. Aliases and numbers hold
// characters outside ASCII now and then.
//
// Company "Bench Ledger Co" (ledgerCoId, ledgerAccId) has one phone (ledgerPhoneId) with
// ledgerRows Cost rows of every type over eleven years, amounts odd now and then as well.
struct Database
{
    QString file; // the built database; entries work on copies
    int phones = 0;
    int months = 0;
    QString coId, accId;
    QString ledgerCoId, ledgerAccId, ledgerPhoneId;
    int ledgerRows = 0;
    double buildMs = 0; // 0 when an earlier build was reused
};

// The database of a size: the one built earlier for the same size, schema and builder, or a new
// one (also when `rebuild`). Kept in bench-data/ beside the program.
Database buildOrReuse(int phones, int months, bool rebuild);

} // namespace bench
