#pragma once

#include <QString>

// How a phone number is kept: area code, prefix and line number joined by "-".
namespace data {

// area + "-" + prefix + "-" + line, each part as typed (a "-" typed inside a part stays).
QString JoinPhoneNumber(const QString &area, const QString &prefix, const QString &line);

struct PhoneNumberParts
{
    QString area;
    QString prefix;
    QString line;
};

// The first three texts between the "-" separators of a stored number, nothing trimmed; parts
// after the third are dropped and a missing part is empty. The stored "NA" (no number) is not
// split and gives three empty parts: a reader that must tell it apart tests for "NA" itself.
PhoneNumberParts SplitPhoneNumber(const QString &stored);

} // namespace data
