// Messages, calls and returns; a message falls back on its static message for link and style.
#include "tdfmessage.h"

#include "tdf_dbobject.h"

TDFMessage::TDFMessage() { type_ = TDF_MESSAGE; }

TDFMessage* TDFMessage::toMessage() { return this; }

QString TDFMessage::link() const { return linkOrModel(model_); }

Style* TDFMessage::style() { return styleOrModel(model_); }

TDFMessageCall::TDFMessageCall() { type_ = TDF_MESSAGE_CALL; }

TDFMessageCall* TDFMessageCall::toMessageCall() { return this; }

TDFMessageReturn::TDFMessageReturn() { type_ = TDF_RETURN; }

TDFMessageReturn* TDFMessageReturn::toMessageReturn() { return this; }
