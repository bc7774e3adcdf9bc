#pragma once

#include <QString>

// Protection at rest for secrets kept in the working database and the settings (carrier account
// passwords, the dealer password): libsodium's secretbox with a per-user key file.
namespace data::secret_box {

// "enc1:" + base64(nonce + ciphertext).
QString protect(const QString &plain);
// Gives back the text as it was typed; a value without the prefix is returned unchanged.
// A protected value that cannot be opened (another user's key, damaged text) gives an empty text.
QString unprotect(const QString &stored);
bool isProtected(const QString &stored);

// The key file, created on first use with mode 0600.
QString keyFilePath();

} // namespace data::secret_box
