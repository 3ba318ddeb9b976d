// TDFInstance: model binding, generated names and the activation record.
#include "tdfinstance.h"

#include "naming.h"
#include "tcf.h"
#include "tdf.h"
#include "tdf_dbobject.h"
#include "tdfdelete.h"

#include <QCoreApplication>

namespace {

// Initial capacity and growth step of an activation record.
const int ACTIVATION_CAPACITY = 20;
const int ACTIVATION_STEP = 100;

// What hasActivation and isActive tell, for the instance's own use: every
// message and return asks, and these are inlined where a member function
// of the library could not be.
bool nests(const TDFDBInstance* model)
{
    return model && model->instance_type_ && model->instance_type_->nestedControlFlow();
}

bool activeNow(const TDFMessage* creator, const Array<TDFObject*>* activations)
{
    const bool oddRecord = activations && activations->size % 2 == 1;
    return (creator != nullptr) != oddRecord;
}

} // namespace

TDFInstance::TDFInstance() { type_ = TDF_INSTANCE; }

// An activation record in the region is dropped with it, unseen: a
// teardown that looked at each one would wait for memory at each instance.
TDFInstance::~TDFInstance()
{
    if (!activation_region_)
        delete activations_;
}

TDFInstance* TDFInstance::toInstance() { return this; }

QString TDFInstance::link() const { return linkOrModel(model_); }

Style* TDFInstance::style() { return styleOrModel(model_); }

void TDFInstance::setName(const QString& name)
{
    name_ = name;
    named_ = !name.isNull();
}

void TDFInstance::setModel(TDFDBInstance* model, TDF* reader)
{
    model_ = model;
    occurrence_ = model ? model->occurrence_count_++ : 0;
    // A name given by the trace survives every change of model.
    if (named_)
        return;
    name_ = QString();
    if (model) {
        Naming* naming = model->instance_type_ ? model->instance_type_->naming() : nullptr;
        // A reader asks the translators once, not at every instance.
        const BuiltInInstanceNaming* builtIn = reader && !naming ? &reader->builtInInstanceNaming() : nullptr;
        name_ = Naming::processInstance(naming, static_cast<int>(occurrence_), model->name_, builtIn);
    }
}

void TDFInstance::setModeless(TDF* reader)
{
    model_ = nullptr;
    occurrence_ = reader ? reader->modeless_counter_++ : 0;
    if (named_)
        return;
    name_ = QCoreApplication::translate("Naming", "obj%1:?",
        "%1 is an occurence number, result is for modeless instance and it's "
        "displayed in trace viewer")
                .arg(occurrence_);
}

TDFInstanceDelete* TDFInstance::instanceDelete() { return deleter_ ? deleter_->toInstanceDelete() : nullptr; }

TDFInstanceDeleteAll* TDFInstance::instanceDeleteAll()
{
    return deleter_ ? deleter_->toInstanceDeleteAll() : nullptr;
}

bool TDFInstance::hasActivation() { return nests(model_); }

bool TDFInstance::isActive() const { return activeNow(creator_, activations_); }

void TDFInstance::appendActivation(TDFObject* event) { (*activations_)[activations_->size] = event; }

void TDFInstance::computeActivation(TDFObject* event, bool incoming)
{
    if (!nests(model_))
        return;
    if (!activations_) {
        activations_ = activation_region_ ? new (*activation_region_)
                           Array<TDFObject*>(ACTIVATION_CAPACITY, ACTIVATION_STEP, *activation_region_)
                                          : new Array<TDFObject*>(ACTIVATION_CAPACITY, ACTIVATION_STEP);
    }
    if (!event)
        return;
    const bool active = activeNow(creator_, activations_);
    switch (event->type_) {
    case TDF_MESSAGE:
    case TDF_MESSAGE_CALL:
        // Only the target of a call becomes (or stays) active.
        if (!incoming)
            return;
        if (!active)
            appendActivation(event);
        ++activation_level_;
        break;
    case TDF_RETURN:
        if (incoming) {
            // The call returns to this instance: it runs again.
            if (active)
                return;
            appendActivation(event);
            ++activation_level_;
        } else {
            // This instance returns; the last pending call ends its activation.
            if (active && activation_level_ == 1)
                appendActivation(event);
            --activation_level_;
        }
        break;
    default:
        break;
    }
}
