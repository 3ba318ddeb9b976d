// Loading configurations and reading trace files for the tdf command.
#ifndef WCET_TOOLS_TDF_TRACESESSION_H
#define WCET_TOOLS_TDF_TRACESESSION_H

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDF;
class TCFList;
class TDFLineSource;

/// One reader over the configurations the user named (or the built-in
/// one), fed file after file. Because an "NT" record resets the reader and
/// destroys the trace read so far, the session calls `onTraceEnd` through
/// the reader's hook before every such reset, and once after the last file,
/// so that a command sees every trace of the input.
class TraceSession {
public:
    TraceSession();
    /// Meant to end with the command, just before the process exits: the
    /// reader and the model of the last trace are left to the system then,
    /// except in the sanitizer build, which frees them.
    ~TraceSession();

    /// Parses and loads the configuration files; the built-in configuration
    /// when the list is empty. False (after one diagnostic) when a file
    /// cannot be opened or parsed.
    bool loadConfigurations(const QStringList& files);

    /// Reads every file in order ("-" is standard input). False when a file
    /// could not be opened (it is reported and the others are still read).
    bool readFiles(const QStringList& files);

    /// Called with the reader each time a trace is complete.
    std::function<void(TDF&)> onTraceEnd;

    TDF& reader() { return *reader_; }
    TCFList* configurations() { return configurations_; }
    /// Number of traces completed so far.
    int traceCount() const { return trace_count_; }
    /// Whether the trace `onTraceEnd` sees is the last, after every file.
    bool atLastTrace() const { return files_read_; }

    /// The built-in configuration as resource text.
    static QByteArray builtInConfiguration();

private:
    void readSource(TDFLineSource& source, const QString& name, long long size);
    void endTrace();

    TCFList* configurations_ = nullptr;
    std::unique_ptr<TDF> reader_;
    int trace_count_ = 0;
    bool files_read_ = false;
};

#endif
