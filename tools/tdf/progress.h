// Progress of reading a large file, shown on a terminal's standard error.
#ifndef WCET_TOOLS_TDF_PROGRESS_H
#define WCET_TOOLS_TDF_PROGRESS_H

#include <QElapsedTimer>
#include <QString>

class TDFLineSource;

/// Shows "name: read / size bytes (p%)" on standard error, refreshed a few
/// times a second and erased by `finish`. Shows nothing at all when standard
/// error is not a terminal or the file is small.
class ReadProgress {
public:
    ReadProgress(const QString& name, long long size);
    ~ReadProgress() { finish(); }
    /// Whether anything is shown at all: when not, `update` need not be called.
    bool enabled() const { return enabled_; }
    /// Called after every line read from `source`; cheap when nothing is
    /// shown. Only when it redraws does it ask `source` for its position.
    void update(const TDFLineSource& source);
    /// Erases the progress line, if one was drawn.
    void finish();

private:
    QByteArray name_;
    long long size_;
    bool enabled_;
    bool drawn_ = false;
    QElapsedTimer timer_;
};

#endif
