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

// What became of a step on the dealer's database, as far as the program can tell.
enum class DealerFailure {
    None,
    NotReached,         // no server answered (down, wrong address, silent): nothing was sent
    SignInRefused,      // the server answered and refused the sign-in (the Dealer/* settings)
    StatementRefused,   // the dealer answered a statement with a refusal: it was not carried out
    OutcomeUnknown,     // the connection broke or the bound passed after a statement was sent
    PasswordUnreadable, // the protected dealer password cannot be read
    SettingRefused,     // a setting its driver cannot be given (the refusal names it)
    NotWhole,           // a text holds NUL, where the dealer's driver would cut it: not sent
    TooLong,            // a text is longer than the dealer's column: not sent
};

// A failed open or statement of the dealer's database, with what is known of it.
class DealerError : public DbError
{
public:
    DealerError(DealerFailure failure, const std::string &what, int limit = 0)
        : DbError(what), m_failure(failure), m_limit(limit)
    {
    }
    DealerFailure failure() const { return m_failure; }
    int limit() const { return m_limit; } // TooLong: the column's width in characters

private:
    DealerFailure m_failure;
    int m_limit;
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
