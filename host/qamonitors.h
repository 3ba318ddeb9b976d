// Monitors the studio hands to long operations: progress and log.
#ifndef WCET_HOST_QAMONITORS_H
#define WCET_HOST_QAMONITORS_H

/// Receives the progress of a long operation. Plug-ins may ignore it.
class QAIProgressMonitor {
public:
    virtual ~QAIProgressMonitor() = default;
};

/// Receives the log of a long operation. Plug-ins may ignore it.
class QAILogMonitor {
public:
    virtual ~QAILogMonitor() = default;
};

#endif
