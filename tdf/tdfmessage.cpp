// Messages, calls and returns; a message falls back on its static message for link and style.
#include "tdfmessage.h"

#include "tdf_dbobject.h"

TDFMessage* TDFMessage::toMessage() { return this; }

QString TDFMessage::link() const { return linkOrModel(model_); }

Style* TDFMessage::style() { return styleOrModel(model_); }

TDFMessageCall* TDFMessageCall::toMessageCall() { return this; }

TDFMessageReturn* TDFMessageReturn::toMessageReturn() { return this; }
