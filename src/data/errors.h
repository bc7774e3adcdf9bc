#pragma once

#include <QLoggingCategory>

#include <stdexcept>

namespace data {

// Every failure the data layer reports. what() carries the failure's own words for the log; it
// never holds a connection text or a secret. Windows catch this base at their edge, log it and
// show their own sentence.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A failed open or statement of a database.
class DbError : public Error
{
public:
    using Error::Error;
};

// A setting holds a value that cannot be used as it stands. what() is the one sentence to show:
// it names the setting, never its value.
class SettingError : public DbError
{
public:
    using DbError::DbError;
};

// The key that protects secrets at rest cannot be read, made or used.
class SecretError : public Error
{
public:
    using Error::Error;
};

// Writes a failure's own words to the log under lcData, with where it was met.
void logFailure(const Error &e, const char *where);

} // namespace data

Q_DECLARE_LOGGING_CATEGORY(lcData)
