// TDFFactory: the creation operations through which the reader makes every model object.
#ifndef WCET_TDF_TDFFACTORY_H
#define WCET_TDF_TDFFACTORY_H

#include "tdf_dbobject.h"

#include <QString>

class InstanceType;
class TDFNote;
class TDFGlyph;
class TDFSynchronisation;
class TDFAction;
class TDFLoopStart;
class TDFLoopEnd;
class TDFInstance;
class TDFInstanceDelete;
class TDFInstanceDeleteAll;
class TDFMessageReturn;
class TDFMessageCall;
class TDFMessage;
class TDFDefinitionBlock;
class TDFThreadInfo;
class TDFThread;
class TDFNewTrace;
class TDFExternalTrigger;
class TDFTriggerStart;
class TDFTriggerStop;

/// Makes every trace object, thread and static object the reader needs.
/// Each operation returns a freshly constructed object that the caller owns.
/// A host overrides any of them to return an object of a class derived from
/// the one named, carrying data of its own; the reader relies only on the
/// object being of the named class and freshly constructed.
class TDFFactory {
public:
    TDFFactory() = default;

    virtual TDFNote* newTDFNote();
    virtual TDFGlyph* newTDFGlyph();
    virtual TDFSynchronisation* newTDFSynchronisation();
    virtual TDFAction* newTDFAction();
    virtual TDFLoopStart* newTDFLoopStart();
    virtual TDFLoopEnd* newTDFLoopEnd();
    virtual TDFInstance* newTDFInstance();
    virtual TDFInstanceDelete* newTDFInstanceDelete();
    virtual TDFInstanceDeleteAll* newTDFInstanceDeleteAll();
    virtual TDFMessageReturn* newTDFMessageReturn();
    virtual TDFMessageCall* newTDFMessageCall();
    virtual TDFMessage* newTDFMessage();
    virtual TDFDefinitionBlock* newTDFDefinitionBlock();
    virtual TDFThreadInfo* newTDFThreadInfo();
    virtual TDFThread* newTDFThread();
    virtual TDFNewTrace* newTDFNewTrace();
    virtual TDFExternalTrigger* newTDFExternalTrigger();
    virtual TDFTriggerStart* newTDFTriggerStart();
    virtual TDFTriggerStop* newTDFTriggerStop();
    virtual TDFDBSource* newTDFDBSource();
    virtual TDFDBObject* newTDFDBObject(TDFDBObjectType type, unsigned long id, const QString& name);
    virtual TDFDBMessage* newTDFDBMessage(unsigned long id, const QString& name);
    virtual TDFDBInstance* newTDFDBInstance(unsigned long id, InstanceType* type, const QString& name);
    virtual TDFDBText* newTDFDBText(unsigned long id, const QString& name);

    /// Placed after the creation operations so that their slots stay first;
    /// lets a host delete its factory through this class.
    virtual ~TDFFactory();
};

#endif
