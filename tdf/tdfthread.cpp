// Threads, thread-state changes, new-trace markers and triggers.
#include "tdfthread.h"

TDFThread::~TDFThread() = default;

// Not virtual, so a derived thread class cannot intercept the renaming done by TDFThreadInfo.
void TDFThread::setName(const QString& name) { name_ = name; }

TDFThreadInfo::TDFThreadInfo() { type_ = TDF_THREAD; }

TDFThreadInfo* TDFThreadInfo::toThreadInfo() { return this; }

QString TDFThreadInfo::name() const { return thread_ ? thread_->name_ : QString(); }

// The name is stored in the shared thread, so renaming through one state change renames it for
// every other object that points at the same thread.
void TDFThreadInfo::setName(const QString& name)
{
    if (thread_)
        thread_->setName(name);
}

// Zero means "not given" in the thread records, so it never overwrites.
void TDFThreadInfo::setNum(unsigned long n)
{
    if (n != 0 && thread_)
        thread_->num_ = n;
}

void TDFThreadInfo::setColorIndex(int c)
{
    // Colour 0 cannot be restored through this setter; that takes a direct write to the thread's
    // `color_index_`.
    if (c != 0 && thread_)
        thread_->color_index_ = c;
}

TDFNewTrace::TDFNewTrace() { type_ = TDF_NEW_TRACE; }

// Through a TDFObject pointer this cast is not reachable, so such callers recognise a new-trace
// marker by its `type_`.
TDFNewTrace* TDFNewTrace::toNewTrace() { return this; }

TDFExternalTrigger::TDFExternalTrigger() { type_ = TDF_EXTERNAL_TRIGGER; }

TDFExternalTrigger* TDFExternalTrigger::toExternalTrigger() { return this; }

TDFTriggerStart::TDFTriggerStart() { type_ = TDF_TRIGGER_START; }

TDFTriggerStart* TDFTriggerStart::toTriggerStart() { return this; }

TDFTriggerStop::TDFTriggerStop() { type_ = TDF_TRIGGER_STOP; }

TDFTriggerStop* TDFTriggerStop::toTriggerStop() { return this; }
