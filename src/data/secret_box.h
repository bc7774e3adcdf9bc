#pragma once

#include <QString>

#include <functional>

// Protection at rest for secrets kept in the working database and the settings (carrier account
// passwords, the dealer password): libsodium's secretbox with a per-user key file.
//
// The key file is made only where none exists and nothing protected is stored yet: by the first
// protect(), or by the start-up once it has reported a lost key. A key file that is damaged
// (wrong size, not a plain file, unreadable) or has gone since it was used throws SecretError;
// one that other users may read is closed to them before it is used.
namespace data::secret_box {

// "enc1:" + base64(nonce + ciphertext). Throws SecretError when there is no usable key.
QString protect(const QString &plain);
// Gives back the text as it was typed; a value without the prefix is returned unchanged. A
// protected value that cannot be opened (no key, another key, damaged text) throws SecretError:
// it is never taken as empty.
QString unprotect(const QString &stored);
bool isProtected(const QString &stored);

// The start-up's look at the key file. A missing key while protected values are stored (asked
// only then) is lost: a new key is made (those values stay unreadable) and the caller reports
// the loss. Throws SecretError when the new key cannot be made.
enum class KeyAtStart { Ready, Lost };
KeyAtStart checkKeyAtStart(const std::function<bool()> &protectedValuesStored);

// The key file, mode 0600, in the per-user data folder.
QString keyFilePath();

} // namespace data::secret_box
