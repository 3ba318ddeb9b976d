// Display names of trace object kinds.
#include "objectkind.h"

#include "tdfobject.h"

// Asks strTDFObjectType() first and uses the switch for kinds it has no name for; a type unknown
// to both, say 99, becomes "kind_99".
QString objectKindName(int type)
{
    if (const char* name = strTDFObjectType(TDFObjectType(type)))
        return name;
    switch (type) {
    case TDF_INSTANCE_DELETE_ALL:
        return "instance_delete_all";
    case TDF_DEFINITION_BLOCK:
        return "definition_block";
    case TDF_NEW_TRACE:
        return "new_trace";
    case TDF_EXTERNAL_TRIGGER:
        return "external_trigger";
    }
    return QString("kind_%1").arg(type);
}
