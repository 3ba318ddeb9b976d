// Messages of a trace with the calls that open them and the returns that close them.
#ifndef WCET_TDF_TDFMESSAGE_H
#define WCET_TDF_TDFMESSAGE_H

#include "tdfobject.h"

class TDFDBMessage;

/// A message from `from_` to `to_` (null for the world), resolved against its
/// static message `model_`. A call (`call_`) opens it and a return
/// (`return_`) completes it; `call_pending_` stays true until the reader has
/// matched its call.
class TDFMessage : public TDFObject {
public:
    TDFMessage() { type_ = TDF_MESSAGE; }

    TDFMessage* toMessage() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    /// `link_` when not null, else the static message's source link when
    /// `model_` is set, else a null string.
    QString link() const override;
    /// `style_` when set, else the static message's style when `model_` is
    /// set, else null.
    Style* style() override;

    TDFInstance* from_ = nullptr;
    TDFInstance* to_ = nullptr;
    TDFDBMessage* model_ = nullptr;
    TDFMessageReturn* return_ = nullptr;
    TDFMessageCall* call_ = nullptr;
    bool call_pending_ = true;
    /// Distinct static messages met up to and including this one.
    int model_count_ = 0;
    TDFThread* thread_ = nullptr;
    TDFMessageList::Node* message_node_ = nullptr;
    /// The thread-state record read just before the message, or null.
    TDFThreadInfoList::Node* thread_info_ = nullptr;
};

/// The call that opens `message_`, known in the trace by `call_id_`.
class TDFMessageCall : public TDFObject {
public:
    TDFMessageCall() { type_ = TDF_MESSAGE_CALL; }

    TDFMessageCall* toMessageCall() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    unsigned long call_id_ = 0;
    TDFMessage* message_ = nullptr;
    TDFMessageCallList::Node* call_node_ = nullptr;
};

/// The return from `message_`; `instance_delete_` is the deletion that names
/// this return as its destructor's, if any.
class TDFMessageReturn : public TDFObject {
public:
    TDFMessageReturn() { type_ = TDF_RETURN; }

    TDFMessageReturn* toMessageReturn() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    TDFMessage* message_ = nullptr;
    TDFInstanceDelete* instance_delete_ = nullptr;
    TDFMessageReturnList::Node* return_node_ = nullptr;
    /// The thread-state record read just before the return, or null.
    TDFThreadInfoList::Node* thread_info_ = nullptr;
};

#endif
