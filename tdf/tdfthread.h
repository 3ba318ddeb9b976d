// Threads and thread states of a trace, new-trace markers and external triggers.
#ifndef WCET_TDF_TDFTHREAD_H
#define WCET_TDF_TDFTHREAD_H

#include "tdfobject.h"

class ThreadState;

/// A thread of the traced program. Not a trace object: threads are shared by
/// the thread-information objects that name them and belong to the reader.
/// The destructor is virtual so that a thread made by a host's factory is
/// destroyed as what it is.
class TDFThread {
public:
    TDFThread() = default;
    virtual ~TDFThread();
    TDFThread(const TDFThread&) = delete;
    TDFThread& operator=(const TDFThread&) = delete;

    /// Sets `name_`.
    void setName(const QString& name);

    QString name_;
    /// The thread number in the trace.
    unsigned long num_ = 0;
    /// One of the 11 thread colours.
    int color_index_ = 0;
    TDFThreadList::Node* thread_node_ = nullptr;
};

/// A change of thread state: `thread_` enters `state_` with `priority_`.
/// Its name is the thread's name.
class TDFThreadInfo : public TDFObject {
public:
    TDFThreadInfo();

    TDFThreadInfo* toThreadInfo() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    /// The thread's name, or a null string without a thread.
    QString name() const override;
    /// Names the thread; does nothing without a thread.
    void setName(const QString& name) override;

    /// Sets the thread's `num_`; does nothing when `n` is 0 or there is no thread.
    void setNum(unsigned long n);
    /// Sets the thread's `color_index_`; does nothing when `c` is 0 or there
    /// is no thread.
    void setColorIndex(int c);

    unsigned long state_id_ = 0;
    unsigned long priority_ = 0;
    TDFThreadInfoList::Node* thread_info_node_ = nullptr;
    ThreadState* state_ = nullptr;
    TDFThread* thread_ = nullptr;
};

/// The start of a new trace within a file.
class TDFNewTrace : public TDFObject {
public:
    TDFNewTrace();

    /// The object itself; this cast has no counterpart in `TDFCast`.
    virtual TDFNewTrace* toNewTrace();
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;
};

/// An external trigger event.
class TDFExternalTrigger : public TDFObject {
public:
    TDFExternalTrigger();

    TDFExternalTrigger* toExternalTrigger() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;
};

/// The start of a trigger, with the instance current at that moment.
class TDFTriggerStart : public TDFObject {
public:
    TDFTriggerStart();

    TDFTriggerStart* toTriggerStart() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    TDFInstance* instance_ = nullptr;
};

/// The stop of a trigger, with the instance current at that moment.
class TDFTriggerStop : public TDFObject {
public:
    TDFTriggerStop();

    TDFTriggerStop* toTriggerStop() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    TDFInstance* instance_ = nullptr;
};

#endif
