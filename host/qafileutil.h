// File helpers of the studio.
#ifndef WCET_HOST_QAFILEUTIL_H
#define WCET_HOST_QAFILEUTIL_H

#include <QString>

/// File operations the studio offers its plug-ins.
class QAFileUtil {
public:
    /// Copies the file `from` to `to`, replacing a file already there. The
    /// target appears complete or not at all. Returns false, leaving any
    /// earlier target unchanged, when either name is empty, the source cannot
    /// be read or the target cannot be written.
    static bool copyFile(const QString& from, const QString& to);

private:
    QAFileUtil() = delete;
};

#endif
