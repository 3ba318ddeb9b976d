// Loops of a trace: the start and the end of a repeated sequence of events.
#ifndef WCET_TDF_TDFLOOP_H
#define WCET_TDF_TDFLOOP_H

#include "tdfobject.h"

/// The start of a loop, run by `instance_`; `loop_end_` is set when the loop
/// ends.
class TDFLoopStart : public TDFObject {
public:
    TDFLoopStart();

    TDFLoopStart* toLoopStart() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    TDFInstance* instance_ = nullptr;
    TDFLoopEnd* loop_end_ = nullptr;
    unsigned long iterations_ = 0;
    /// Number of loops started before this one since the last reset.
    long sequence_ = 0;
    /// The object read right after the loop start.
    TDFObject* first_object_ = nullptr;
    /// The dotted nesting number of the loop, such as 3.2.8.
    QString loop_id_;
    TDFLoopStartList::Node* loop_start_node_ = nullptr;
};

/// The end of the loop `loop_start_`, run by `instance_`.
class TDFLoopEnd : public TDFObject {
public:
    TDFLoopEnd();

    TDFLoopEnd* toLoopEnd() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    TDFInstance* instance_ = nullptr;
    TDFLoopStart* loop_start_ = nullptr;
    /// The object read right before the loop end.
    TDFObject* last_object_ = nullptr;
    TDFLoopEndList::Node* loop_end_node_ = nullptr;
};

#endif
