/*
 * Encrypts and decrypts stored secrets with libsodium's secretbox under one key file in the data
 * folder, and keeps that key from being quietly replaced. protect() loads or makes the key, while
 * unprotect() only loads it; both go through loadKey, which initialises libsodium first. The
 * process-wide KeysSeen set records each key path read, made or found at start-up, so a key that
 * vanishes later is reported rather than made again. checkKeyAtStart is the one place a missing
 * key is replaced knowingly while protected values exist.
 */
#include "data/secret_box.h"

#include "data/errors.h"
#include "data/files.h"
#include "data/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <sodium.h>
#include <unistd.h>

#include <mutex>

namespace data::secret_box {

namespace {

// Marks a protected value; unprotect returns any stored text without it unchanged, as plain text.
const QString kPrefix = QStringLiteral("enc1:");

// Key files this process has found or made: one of them missing later has been lost, and a new
// key in its place would leave every value protected with the old one unreadable.
class KeysSeen
{
public:
    void insert(const QString &path)
    {
        const std::lock_guard lock(m_mutex); // the dealer's password is read on the dealer's threads
        m_paths.insert(path);
    }
    bool contains(const QString &path)
    {
        const std::lock_guard lock(m_mutex);
        return m_paths.contains(path);
    }

private:
    std::mutex m_mutex;
    QSet<QString> m_paths;
};

KeysSeen &keysSeen()
{
    static KeysSeen seen;
    return seen;
}

void initSodium()
{
    if (sodium_init() < 0) throw SecretError("libsodium could not be initialised");
}

QByteArray readKey(const QString &path)
{
    // Recorded before any check, so even a key file that then proves damaged counts as seen and is
    // never replaced later by loadKey.
    keysSeen().insert(path);
    if (!QFileInfo(path).isFile()) throw SecretError("the key file is not a plain file");
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // If any group or other bit is set, the file is reset to owner read and write. It is read only
    // once that succeeds.
    if (QFile::permissions(path) & others) {
        if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw SecretError("the key file is open to other users and cannot be closed to them");
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw SecretError("the key file cannot be read");
    // Asks for one byte more than a key, so a longer file is caught as damaged rather than cut
    // down to a key.
    const QByteArray key = f.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != int(crypto_secretbox_KEYBYTES)) throw SecretError("the key file is damaged");
    return key;
}

// A new key, written whole under a name of its own and put in place only where no key file
// stands; when another start made one first, that one is used.
QByteArray makeKey(const QString &path)
{
    // The key is written under a random name beside the final path and flushed to disk, so it
    // reaches the final name only once it is whole.
    QTemporaryFile out(path + QStringLiteral(".XXXXXX")); // mode 0600
    if (!out.open()) throw SecretError("the key file cannot be written");
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), key.size());
    if (out.write(key) != key.size() || !out.flush() || ::fsync(out.handle()) != 0)
        throw SecretError("the key file cannot be written");
    out.close();
    switch (files::placeNew(out.fileName(), path)) {
    case files::Placement::Placed:
        out.setAutoRemove(false);
        keysSeen().insert(path);
        return key;
    case files::Placement::Taken:
        // Another start placed its key first. This key is dropped with the temporary file and
        // theirs is read, so both processes use one key.
        return readKey(path);
    case files::Placement::Failed:
        break;
    }
    throw SecretError("the key file cannot be written");
}

bool keyFileStands(const QString &path)
{
    const QFileInfo info(path);
    // A dangling symbolic link counts as standing. It goes to readKey and fails there, instead of
    // having a new key made in its place.
    return info.exists() || info.isSymLink();
}

enum class IfMissing { Fail, Make };

QByteArray loadKey(IfMissing ifMissing)
{
    initSodium();
    const QString path = keyFilePath();
    if (keyFileStands(path)) return readKey(path);
    // Fail is unprotect's case: with no key nothing can be opened, and a fresh key would not open
    // it.
    if (ifMissing == IfMissing::Fail) throw SecretError("there is no key file");
    // The key is gone after this process used it, so loadKey fails rather than replace it.
    if (keysSeen().contains(path)) throw SecretError("the key file has gone since it was used");
    return makeKey(path);
}

} // namespace

QString keyFilePath()
{
    return QDir(settings::dataDir()).filePath(QStringLiteral("secret.key"));
}

bool isProtected(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

QString protect(const QString &plain)
{
    const QByteArray key = loadKey(IfMissing::Make);
    const QByteArray message = plain.toUtf8();
    // The layout is the nonce, then the MAC and ciphertext as crypto_secretbox_easy writes them. A
    // 5-byte message takes 24 + 16 + 5 = 45 bytes before base64.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    // A fresh random nonce on each call, so the same text protected twice gives two different
    // stored values.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), message.size(), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return kPrefix + QString::fromLatin1(out.toBase64());
}

QString unprotect(const QString &stored)
{
    if (!isProtected(stored)) return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &raw = decoded.decoded;
    // Too short to hold a nonce and a MAC. This is checked before the key is loaded, so damaged
    // text gives this error whether or not a key exists.
    if (!decoded || raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        throw SecretError("a stored value is not in the protected form");
    const QByteArray key = loadKey(IfMissing::Fail);
    const auto *nonce = reinterpret_cast<const unsigned char *>(raw.constData());
    const qsizetype cipherLen = raw.size() - crypto_secretbox_NONCEBYTES;
    // cipherLen includes the MAC, so the plain text is that much shorter, down to zero bytes for
    // an empty secret.
    QByteArray plain(cipherLen - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, cipherLen, nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        throw SecretError("a stored value does not open with the key file");
    return QString::fromUtf8(plain);
}

KeyAtStart checkKeyAtStart(const std::function<bool()> &protectedValuesStored)
{
    const QString path = keyFilePath();
    if (keyFileStands(path)) {
        // A present key is marked seen without being read, so its disappearance later in this run
        // is caught. The callback is asked only when no key stands.
        keysSeen().insert(path);
        return KeyAtStart::Ready;
    }
    if (!protectedValuesStored()) return KeyAtStart::Ready; // made by the first protect()
    initSodium();
    // The key is made here rather than by a later protect(), once the loss is known; the caller
    // then reports it.
    makeKey(path);
    return KeyAtStart::Lost;
}

} // namespace data::secret_box
