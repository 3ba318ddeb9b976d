// TDFInstance: a dynamic instance of the traced program, its model binding and activation record.
#ifndef WCET_TDF_TDFINSTANCE_H
#define WCET_TDF_TDFINSTANCE_H

#include "array.h"
#include "tdfidindex.h"
#include "tdfkeytable.h"
#include "tdfobject.h"

#include <memory>
#include <vector>

class TDF;
class TDFDBInstance;

/// A list of instances; `search(id)` finds the oldest one with that id.
class TDFInstanceList : public TDFIdList<TDFInstance> {
public:
    using TDFIdList<TDFInstance>::TDFIdList;
};

/// One dynamic instance, known in the trace by `id_`, usually bound to a
/// static instance (`model_`) from which it takes its default name, style
/// and source link. Under nested control flow it records in `activations_`
/// the events at which it becomes active or inactive; it is active when
/// (`creator_` is set) XOR (the record has an odd number of entries).
class TDFInstance : public TDFObject {
public:
    TDFInstance();
    /// Deletes `activations_` (not the events in it), or leaves it to
    /// `activation_region_`.
    ~TDFInstance() override;

    TDFInstance* toInstance() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    /// `link_` when not null, else the model's source link when there is a
    /// model, else a null string.
    QString link() const override;
    /// `style_` when set, else the model's style when there is a model, else null.
    Style* style() override;
    /// Sets `name_`; `named_` becomes whether `name` is not a null string.
    void setName(const QString& name) override;

    /// Binds the instance to `model` (may be null). With a model the
    /// instance takes the model's occurrence count as `occurrence_` and
    /// raises it; without one `occurrence_` is 0. Unless `named_` is set the
    /// name is computed again: from the model's naming with a model, null
    /// without one. A model whose type has no naming gives the built-in name,
    /// as `reader` names its instances when given (see
    /// `TDF::builtInInstanceNaming`), else as the translators give it now.
    void setModel(TDFDBInstance* model, TDF* reader = nullptr);
    /// Unbinds the instance: `model_` becomes null and `occurrence_` takes the
    /// reader's modeless counter, which is raised. Unless `named_` is set the
    /// name becomes the modeless name "obj<occurrence>:?". A null reader
    /// counts nothing and gives occurrence 0.
    void setModeless(TDF* reader);

    /// The deletion (DI) that destroyed the instance, or null.
    TDFInstanceDelete* instanceDelete();
    /// The deletion of all instances (DA) that destroyed it, or null.
    TDFInstanceDeleteAll* instanceDeleteAll();

    /// Whether the instance records activations: it has a model with an
    /// instance type whose control flow nests.
    bool hasActivation();
    /// Whether the instance is active now: (`creator_` is set) XOR (the
    /// activation record has an odd number of entries).
    bool isActive() const;
    /// Applies one event to the activation record: an incoming message or
    /// call, or a return reaching the instance (`incoming` true) or leaving it
    /// (`incoming` false). Does nothing when `hasActivation()` is false or for
    /// events of other kinds.
    void computeActivation(TDFObject* event, bool incoming);

    /// Writes the records that bind the instance to its model again (the
    /// model-change part of `write`); defined with the writer.
    void writeModelChangment(TDFWriter& writer);

    TDFInstanceDeleteAbstract* deleter_ = nullptr;
    TDFDBInstance* model_ = nullptr;
    unsigned long id_ = 0;
    TDFMessage* creator_ = nullptr;
    unsigned long occurrence_ = 0;
    /// Owned; created on first need with capacity 20 and step 100.
    Array<TDFObject*>* activations_ = nullptr;
    /// The reader's region that holds the instance, or null: the activation
    /// record is then made there and dropped with it (see `TDF::make`).
    SizePool::Region* activation_region_ = nullptr;
    int activation_level_ = 0;
    bool named_ = false;
    TDFInstance* previous_ = nullptr;
    /// For an instance made by a message and bound to its first model by a
    /// later "NI": the object read last before that binding, when it is not
    /// the creating message; null otherwise. The writer writes the binding
    /// there, since activations depend on what it follows.
    TDFObject* bound_after_ = nullptr;
    /// For an instance made by a message and bound to its first model later:
    /// the place of that binding among the late bindings of the trace (as
    /// `Rebinding::order`), so that the writer replays in reading order the
    /// bindings that follow one object.
    unsigned long bound_order_ = 0;
    /// One binding of a living instance that had a model to a model again.
    struct Rebinding {
        TDFObject* after; ///< the object read last before its "NI"
        TDFDBInstance* model;
        unsigned long order; ///< its place among the late bindings of the trace
    };
    /// The instance's bindings after the first, in reading order, with the
    /// model it was bound to first; null when it was bound once. Every
    /// binding counts an occurrence of its model, so the writer replays them.
    struct Rebindings {
        TDFDBInstance* first_model;
        std::vector<Rebinding> later;
    };
    std::unique_ptr<Rebindings> rebindings_;
    TDFInstanceList::Node* instance_node_ = nullptr;

private:
    void appendActivation(TDFObject* event);
};

/// The reader's instances by id: for each id the newest instance put in with
/// it, which shadows the destroyed ones before it (each reaches the one it
/// shadows through `previous_`). The ids and instances lie side by side in
/// one array that grows with the instances, so that in a trace that makes
/// and destroys many a look-up stays one probe that touches no instance but
/// the one it finds, and growing touches no instance at all.
class TDFInstanceHash {
public:
    /// The instance put in most recently with `id`, or null.
    TDFInstance* search(unsigned long id) const { return by_id_.value(id); }
    /// Puts in `instance`, which from now on shadows any put in with its id.
    void insert(TDFInstance* instance) { by_id_.insert(instance->id_, instance); }
    /// Forgets every instance and gives the array back.
    void clean() { by_id_.clear(); }

private:
    TDFKeyTable<unsigned long, TDFInstance*> by_id_;
};

#endif
