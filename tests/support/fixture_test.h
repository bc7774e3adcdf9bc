#pragma once

#include "support/fixture.h"

#include <QObject>

#include <memory>

namespace testsupport {

// A test class whose every test function runs on a fresh Fixture, checked when the function ends
// (every box looked at, every question answered). A class that needs more world overrides
// prepare(), and finish() for what must go before the check.
class FixtureTest : public QObject
{
    Q_OBJECT
protected:
    // A fresh fixture on another backend, in place of the current one (each owns the settings).
    void useBackend(Fixture::Backend backend);
    virtual void prepare() {}
    virtual void finish() {}

    std::unique_ptr<Fixture> fx;

private slots:
    void init();
    void cleanup();
};

} // namespace testsupport
