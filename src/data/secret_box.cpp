#include "data/secret_box.h"

#include "data/errors.h"
#include "data/settings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <sodium.h>

namespace data::secret_box {

namespace {

const QString kPrefix = QStringLiteral("enc1:");

QByteArray loadKey()
{
    if (sodium_init() < 0) throw SecretError("libsodium could not be initialised");
    const QString path = keyFilePath();
    QFile f(path);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) throw SecretError("the key file cannot be read");
        QByteArray key = f.readAll();
        if (key.size() == crypto_secretbox_KEYBYTES) return key;
        throw SecretError("the key file is damaged");
    }
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), key.size());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) throw SecretError("the key file cannot be written");
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(key);
    if (!out.commit()) throw SecretError("the key file cannot be written");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return key;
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
    const QByteArray key = loadKey();
    const QByteArray message = plain.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), message.size(), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return kPrefix + QString::fromLatin1(out.toBase64());
}

QString unprotect(const QString &stored)
{
    if (!isProtected(stored)) return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return {};
    const QByteArray key = loadKey();
    const auto *nonce = reinterpret_cast<const unsigned char *>(raw.constData());
    const qsizetype cipherLen = raw.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherLen - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, cipherLen, nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return {};
    return QString::fromUtf8(plain);
}

} // namespace data::secret_box
