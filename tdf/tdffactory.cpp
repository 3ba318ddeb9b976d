// TDFFactory: plain construction of every model object.
#include "tdffactory.h"

#include "tdfmodel.h"

// Default creation operations, each a plain new of exactly the class it names. The factory keeps
// no state and no pointer to what it made, and no operation calls another, so overriding one
// leaves the rest unchanged.
TDFNote* TDFFactory::newTDFNote() { return new TDFNote; }
TDFGlyph* TDFFactory::newTDFGlyph() { return new TDFGlyph; }
TDFSynchronisation* TDFFactory::newTDFSynchronisation() { return new TDFSynchronisation; }
TDFAction* TDFFactory::newTDFAction() { return new TDFAction; }
TDFLoopStart* TDFFactory::newTDFLoopStart() { return new TDFLoopStart; }
TDFLoopEnd* TDFFactory::newTDFLoopEnd() { return new TDFLoopEnd; }
// The instance comes back unbound, with a null model_ and id_ 0; setModel or setModeless later
// gives it an occurrence number and, unless named_ is set, a name.
TDFInstance* TDFFactory::newTDFInstance() { return new TDFInstance; }
TDFInstanceDelete* TDFFactory::newTDFInstanceDelete() { return new TDFInstanceDelete; }
TDFInstanceDeleteAll* TDFFactory::newTDFInstanceDeleteAll() { return new TDFInstanceDeleteAll; }
TDFMessageReturn* TDFFactory::newTDFMessageReturn() { return new TDFMessageReturn; }
TDFMessageCall* TDFFactory::newTDFMessageCall() { return new TDFMessageCall; }
// from_, to_ and call_ start null and call_pending_ true; linking the message is left to the
// caller.
TDFMessage* TDFFactory::newTDFMessage() { return new TDFMessage; }
TDFDefinitionBlock* TDFFactory::newTDFDefinitionBlock() { return new TDFDefinitionBlock; }
TDFThreadInfo* TDFFactory::newTDFThreadInfo() { return new TDFThreadInfo; }
TDFThread* TDFFactory::newTDFThread() { return new TDFThread; }
TDFNewTrace* TDFFactory::newTDFNewTrace() { return new TDFNewTrace; }
TDFExternalTrigger* TDFFactory::newTDFExternalTrigger() { return new TDFExternalTrigger; }
TDFTriggerStart* TDFFactory::newTDFTriggerStart() { return new TDFTriggerStart; }
TDFTriggerStop* TDFFactory::newTDFTriggerStop() { return new TDFTriggerStop; }
TDFDBSource* TDFFactory::newTDFDBSource() { return new TDFDBSource; }

TDFDBObject* TDFFactory::newTDFDBObject(TDFDBObjectType type, unsigned long id, const QString& name)
{
    // The type is only passed on and does not select a class: the result is a plain TDFDBObject
    // whatever its value.
    return new TDFDBObject(type, id, name);
}

TDFDBMessage* TDFFactory::newTDFDBMessage(unsigned long id, const QString& name)
{
    return new TDFDBMessage(id, name);
}

TDFDBInstance* TDFFactory::newTDFDBInstance(unsigned long id, InstanceType* type, const QString& name)
{
    return new TDFDBInstance(id, type, name);
}

TDFDBText* TDFFactory::newTDFDBText(unsigned long id, const QString& name) { return new TDFDBText(id, name); }

// Objects made earlier outlive the factory, which holds none of them.
TDFFactory::~TDFFactory() = default;
