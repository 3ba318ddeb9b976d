// Copying files for the studio's plug-ins.
#include "qafileutil.h"

#include <QFile>
#include <QSaveFile>

bool QAFileUtil::copyFile(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // Written beside the target and renamed at the end, so a failed copy
    // never leaves a half-written target behind.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    char buffer[65536];
    for (;;) {
        qint64 got = source.read(buffer, sizeof buffer);
        if (got < 0) {
            target.cancelWriting();
            break;
        }
        if (got == 0)
            break;
        if (target.write(buffer, got) != got) {
            target.cancelWriting();
            break;
        }
    }
    return target.commit();
}
