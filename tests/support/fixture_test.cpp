#include "support/fixture_test.h"

#include <QtTest>

namespace testsupport {

void FixtureTest::useBackend(Fixture::Backend backend)
{
    fx.reset();
    fx = std::make_unique<Fixture>(backend);
}

void FixtureTest::init()
{
    fx.reset(); // a failed check in cleanup() leaves the last one behind
    fx = std::make_unique<Fixture>();
    prepare();
}

void FixtureTest::cleanup()
{
    finish();
    FIXTURE_VERIFY(*fx);
    fx.reset();
}

} // namespace testsupport
