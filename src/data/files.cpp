#include "data/files.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace data::files {

Placement placeNew(const QString &finished, const QString &target)
{
    const QByteArray from = QFile::encodeName(finished);
    const QByteArray to = QFile::encodeName(target);
    // Not QFile::rename: when the target appears between its check and the rename, it falls
    // back to copying over the target.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Placement::Placed;
    if (errno == EEXIST) return Placement::Taken;
    if (errno != EINVAL && errno != ENOSYS) return Placement::Failed;
    // A file system without that rename: a hard link is made only where no file stands.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return Placement::Placed;
    }
    return errno == EEXIST ? Placement::Taken : Placement::Failed;
}

} // namespace data::files
