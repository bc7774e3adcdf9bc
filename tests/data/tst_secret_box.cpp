/*
 * Tests the secret box that protects values with a key kept in a file in the fixture's folder. The
 * tests cover protect and unprotect round trips, refusal on a damaged, missing or foreign key,
 * owner-only permissions on the key, the start-up check that tells a first run from a lost key,
 * and two processes racing to create the key. Each test builds a Fixture first. secretFailure
 * turns a thrown data::SecretError into its message, so a nonempty string means the call was
 * refused. The race test reruns this binary as children, and child() serves the "protect" role
 * they are started with.
 */
#include "data/errors.h"
#include "data/secret_box.h"
#include "data/settings.h"
#include "support/children.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <unistd.h>

using testsupport::Fixture;
namespace secret_box = data::secret_box;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY returns from this void helper when it fails, so a failed open records the failure
    // and skips the write, and the caller goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A missing or unreadable path yields an empty array rather than a failure.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs f and returns the SecretError message it throws, or an empty string if f returns normally;
// other exception types pass through.
template <class F> QString secretFailure(F &&f)
{
    try {
        f();
    } catch (const data::SecretError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// A child of the two-first-runs test: protects one value on the shared settings' key file.
int child(const QByteArray &role)
{
    // Any role other than "protect" ends the child with 2.
    if (role != "protect") return 2;
    // The parent passes its settings path through the environment, so both children and the parent
    // share one settings file and its one key file.
    data::settings::setFilePath(qEnvironmentVariable("AIRSTEWARD_TEST_SETTINGS"));
    return testsupport::runChildWork([] {
        // The protected value carries the child's pid, and the pid is printed on the next line, so
        // the parent can check that each value opens to its own child's text.
        std::printf("%s\n", qPrintable(secret_box::protect(QStringLiteral("value of %1").arg(getpid()))));
        std::printf("%d\n", getpid());
    });
}

} // namespace

class tst_secret_box : public QObject
{
    Q_OBJECT
private slots:
    void damagedKeyFileIsRefusedAndLeftAsItIs_data();
    void damagedKeyFileIsRefusedAndLeftAsItIs();
    void valueThatCannotBeOpenedIsNeverEmpty_data();
    void valueThatCannotBeOpenedIsNeverEmpty();
    void keyGoneSinceUsedIsNotMadeAgain();
    void keyReadableByOthersIsClosedToThem();
    void startUpFindsALostKey();
    void twoFirstRunsShareOneKey();
};

void tst_secret_box::damagedKeyFileIsRefusedAndLeftAsItIs_data()
{
    Fixture::addKeyDamageRows();
}

void tst_secret_box::damagedKeyFileIsRefusedAndLeftAsItIs()
{
    QFETCH(int, how);
    Fixture fx;
    const QString stored = secret_box::protect("hunter2");
    // The damage kind is stored in the row as an int and cast back. Some kinds leave a folder
    // where the key was, so bytes are read only when the path is a file.
    fx.damageKeyFile(Fixture::KeyDamage(how));
    const QString path = secret_box::keyFilePath();
    const bool folder = QFileInfo(path).isDir();
    const QByteArray bytes = folder ? QByteArray() : fileBytes(path);

    // A new protect and the opening of the earlier value must both fail with a message.
    QVERIFY(!secretFailure([] { secret_box::protect("new"); }).isEmpty());
    QVERIFY(!secretFailure([&] { secret_box::unprotect(stored); }).isEmpty());
    // Nothing replaced it: a damaged key may still be mended by hand.
    QCOMPARE(QFileInfo(path).isDir(), folder);
    if (!folder) QCOMPARE(fileBytes(path), bytes);
    // Listing secret.key* with hidden entries catches any temporary or spare file beside the key,
    // so exactly the one key entry must remain.
    QCOMPARE(QDir(fx.dir()).entryList({"secret.key*"}, QDir::AllEntries | QDir::Hidden),
             QStringList{"secret.key"});
}

void tst_secret_box::valueThatCannotBeOpenedIsNeverEmpty_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("the key holds other bytes") << "other key";
    QTest::newRow("no key file") << "no key";
    QTest::newRow("the prefix alone") << "enc1:";
    QTest::newRow("the prefix and plain text") << "enc1:hunter2";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("one character changed") << "changed";
}

void tst_secret_box::valueThatCannotBeOpenedIsNeverEmpty()
{
    QFETCH(QString, change);
    Fixture fx;
    QString stored = secret_box::protect("hunter2");
    // Each row spoils one thing: the key's bytes, the key file, or the stored text. Rows with no
    // special change word use the row's own text as the stored value.
    if (change == "other key")
        writeFile(secret_box::keyFilePath(), QByteArray(32, 'o'));
    else if (change == "no key")
        QVERIFY(QFile::remove(secret_box::keyFilePath()));
    else if (change == "cut")
        stored.chop(8);
    else if (change == "changed")
        stored[10] = stored[10] == 'A' ? 'B' : 'A';
    else
        stored = change;

    QVERIFY(!secretFailure([&] { secret_box::unprotect(stored); }).isEmpty());
    if (change == "no key") QVERIFY(!QFileInfo::exists(secret_box::keyFilePath())); // a reader makes none
}

void tst_secret_box::keyGoneSinceUsedIsNotMadeAgain()
{
    Fixture fx;
    const QString stored = secret_box::protect("hunter2");
    QVERIFY(QFile::remove(secret_box::keyFilePath()));
    // A new key now would leave the value above unreadable without a word.
    QVERIFY(!secretFailure([] { secret_box::protect("another"); }).isEmpty());
    // The refused protect must not leave a new key file behind.
    QVERIFY(!QFileInfo::exists(secret_box::keyFilePath()));
    QVERIFY(!secretFailure([&] { secret_box::unprotect(stored); }).isEmpty());
}

void tst_secret_box::keyReadableByOthersIsClosedToThem()
{
    Fixture fx;
    const QString stored = secret_box::protect("hunter2");
    const QString path = secret_box::keyFilePath();
    // In Qt's permission flags, 0x0077 covers the group and other bits, and none may be set on a
    // new key.
    QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Unprotect still succeeds with the opened-up key, and the check below shows it narrows the
    // file back to read and write by the owner.
    QCOMPARE(secret_box::unprotect(stored), QString("hunter2"));
    const QFileDevice::Permissions ownerGroupOther(0xF0FF); // not the bits of the user running this
    QCOMPARE(QFile::permissions(path) & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void tst_secret_box::startUpFindsALostKey()
{
    using secret_box::KeyAtStart;
    Fixture fx;
    const QString path = secret_box::keyFilePath();
    int asked = 0;
    // stored(answer) builds the callback checkKeyAtStart uses to ask whether protected values
    // exist. Each call counts in asked, so the test can tell when the question was never put.
    auto stored = [&](bool answer) {
        return [&asked, answer] {
            ++asked;
            return answer;
        };
    };
    // No key and nothing protected: a first run, the key comes with the first value.
    QCOMPARE(secret_box::checkKeyAtStart(stored(false)), KeyAtStart::Ready);
    QVERIFY(!QFileInfo::exists(path));
    // No key but protected values: the loss, and a new key for what is entered again.
    QCOMPARE(secret_box::checkKeyAtStart(stored(true)), KeyAtStart::Lost);
    // The Lost case makes the new key at once, with no group or other permissions.
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
    // A key in place: nothing to ask.
    asked = 0;
    QCOMPARE(secret_box::checkKeyAtStart(stored(true)), KeyAtStart::Ready);
    QCOMPARE(asked, 0);
    // A key there at the start and gone later is not made again during the run.
    QVERIFY(QFile::remove(path));
    QVERIFY(!secretFailure([] { secret_box::protect("x"); }).isEmpty());
}

void tst_secret_box::twoFirstRunsShareOneKey()
{
    // Ten rounds, each with a fresh Fixture, give the race between the two children several
    // chances to show.
    for (int round = 0; round < 10; ++round) {
        Fixture fx;
        QProcessEnvironment env;
        env.insert("AIRSTEWARD_TEST_SETTINGS", data::settings::filePath());
        // Both children start together on a folder with no key, so each may try to create it.
        const auto children = testsupport::runTogether("protect", 2, env);
        const QByteArray key = fileBytes(secret_box::keyFilePath());
        for (const auto &c : children) {
            QVERIFY2(c.finishedNormally(), c.err.constData());
            const QList<QByteArray> lines = c.out.trimmed().split('\n');
            // Each child prints two lines: the protected text, then its pid.
            QCOMPARE(lines.size(), 2);
            // Every value protected by either start opens with the one key left.
            QString opened = "(does not open)";
            // A value that fails to open leaves the sentinel text in place, so the compare reports
            // the failure instead of an exception escaping the test.
            secretFailure([&] { opened = secret_box::unprotect(QString::fromLatin1(lines[0])); });
            QCOMPARE(opened, "value of " + lines[1]);
        }
        QCOMPARE(QDir(fx.dir()).entryList({"secret.key*"}, QDir::AllEntries | QDir::Hidden),
                 QStringList{"secret.key"});
        // The parent's unprotect calls must not have rewritten the key read when the children
        // ended.
        QCOMPARE(fileBytes(secret_box::keyFilePath()), key);
    }
}

TEST_MAIN_WITH_CHILDREN(tst_secret_box, child)
#include "tst_secret_box.moc"
