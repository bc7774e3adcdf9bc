#pragma once

#include <QString>

// The rows deleted when the main window removes a user, an account or a company. Each removal
// runs in one transaction on its own connection: it throws data::DbError when any statement
// fails, and then nothing has been deleted. Groups, Dealer, Accessory and Message rows are never
// touched.
namespace app {

// The phone whose key equals phoneId (as a number), and every Feature, Cost, Problem and Usage
// row whose phoneid is phoneId (as text). The phone's account stays.
void removeUser(const QString &phoneId);

// The company whose key equals coId (as a number), every account whose companyid is coId, and
// every phone whose companyid is coId (whatever its account) with its Feature, Cost, Problem and
// Usage rows.
void removeCompany(const QString &coId);

// The account whose key equals accId (as a number), and every phone whose accountid is accId
// with its Problem, Feature, Cost and Usage rows. The account's company stays.
void removeAccount(const QString &accId);

} // namespace app
