// TDFReaderIndexes: what the reader keeps beside the model of one trace to find things fast.
#ifndef WCET_TDF_TDF_INDEXES_H
#define WCET_TDF_TDF_INDEXES_H

#include "poolallocator.h"
#include "tdf_dbobject.h"
#include "tdfinstance.h"
#include "tdfmessage.h"
#include "tdfobject.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

/// The reader's indexes over the objects of the trace being read, and their
/// bookkeeping. They point into the trace without owning anything, so every
/// reset replaces the whole structure, before the objects die: no index can
/// outlive its trace, and their storage (a few large blocks) is freed before
/// the many small objects, which spares the allocator sorting them all.
/// The calls read with one call id, oldest first, and a shortcut past the
/// complete ones: a completing "ME" walks them from the newest, and N calls
/// completed one after the other would make N completions walk N^2 calls.
/// Once reports are no longer shown, a completion goes straight to the newest
/// open call of its static id: the open calls of the other static ids,
/// which it would pass one by one, are then kept apart by static id.
class TDFCallsWithId {
public:
    /// Appends a new, still pending call.
    void append(TDFMessageCall* call)
    {
        calls_.push_back(call);
        open_.push_back(open_.size());
        if (open_by_model_)
            fileOpen(calls_.size());
    }
    /// The number of calls.
    size_t size() const { return calls_.size(); }
    /// The call at `position`, from 1 (the oldest) to `size()`.
    TDFMessageCall* at(size_t position) const { return calls_[position - 1]; }
    /// The position of the newest call at or below `position` not yet marked
    /// complete, 0 when there is none; every call above it and up to
    /// `position` is complete.
    size_t newestOpen(size_t position)
    {
        // Each walk points the positions it passes further down.
        while (open_[position] != position) {
            open_[position] = open_[open_[position]];
            position = open_[position];
        }
        return position;
    }
    /// The position of the newest call not yet marked complete whose message
    /// has the static id `staticId`, 0 when there is none.
    size_t newestOpenWithModel(unsigned long staticId)
    {
        if (!open_by_model_) {
            open_by_model_ = std::make_unique<OpenByModel>();
            for (size_t position = 1; position <= calls_.size(); ++position)
                if (open_[position] == position)
                    fileOpen(position);
        }
        const auto found = open_by_model_->find(staticId);
        return found == open_by_model_->end() || found->second.empty() ? 0 : found->second.back();
    }
    /// Marks the call at `position` complete for `newestOpen`: the newest
    /// open call of its static id.
    void complete(size_t position)
    {
        open_[position] = position - 1;
        if (open_by_model_)
            (*open_by_model_)[modelOf(position)].pop_back();
    }

private:
    // Most call ids have a call or two: the storage of their index comes from
    // the size pools, so that dropping the index does not free it piece by
    // piece through the general allocator.
    using Positions = std::vector<size_t, PoolAllocator<size_t>>;
    using OpenByModel = std::unordered_map<unsigned long, Positions, std::hash<unsigned long>,
        std::equal_to<unsigned long>, PoolAllocator<std::pair<const unsigned long, Positions>>>;

    // The static id of the message of the call at `position`; a call without
    // a model, which no completion takes, is not filed.
    unsigned long modelOf(size_t position) const { return at(position)->message_->model_->id_; }
    void fileOpen(size_t position)
    {
        if (at(position)->message_->model_)
            (*open_by_model_)[modelOf(position)].push_back(position);
    }

    std::vector<TDFMessageCall*, PoolAllocator<TDFMessageCall*>> calls_;
    // open_[p] leads down to the newest open position at or below p; entry 0
    // stands below the oldest call.
    Positions open_ { 0 };
    // The open positions by the static id of their message, oldest first;
    // made on first need.
    std::unique_ptr<OpenByModel> open_by_model_;
};

struct TDFReaderIndexes {
    /// The calls read with `callId` (those of `calls_`), or null when there is
    /// none: what a completing "ME" looks through.
    TDFCallsWithId* callsWithId(unsigned long callId)
    {
        auto found = calls_by_id_.find(callId);
        return found == calls_by_id_.end() ? nullptr : &found->second;
    }

    /// Appends every instance of `instances` (the reader's, in creation order)
    /// alive at `time` to `participants`, in creation order: what "SA"
    /// includes. Looks only at `sync_candidates_` and the instances made since.
    void appendLivingInstances(
        const TDFInstanceList& instances, unsigned long long time, TDFInstanceList* participants);

    /// The calls of `calls_` by call id, each oldest first; an entry for
    /// nearly every call, its node in the size pools.
    std::unordered_map<unsigned long, TDFCallsWithId, std::hash<unsigned long>, std::equal_to<unsigned long>,
        PoolAllocator<std::pair<const unsigned long, TDFCallsWithId>>>
        calls_by_id_;

    /// The late bindings read so far: the first of an instance made by a
    /// message and every binding of a living instance to a model again.
    unsigned long late_bindings_read_ = 0;

    /// The returns of `returns` (the reader's, in reading order) whose
    /// message has the static id `staticId`, oldest first, less claimed ones
    /// at the end (claimed ones may also lie further down): what "DI" looks
    /// for, the newest unclaimed one. Most traces never look, and those that
    /// do name the messages of a few destructors: the returns of a static id
    /// are gathered from the whole list at its first look and kept up to
    /// date by `addReturn` from then on, and only past `FEW_MODELS` static
    /// ids are those of every static id gathered.
    std::deque<TDFMessageReturn*>* returnsOfModel(
        unsigned long staticId, const TDFMessageReturnList& returns);
    /// Files a return just read for `returnsOfModel`, when its static id
    /// was looked for (or every one is filed).
    void addReturn(TDFMessageReturn* ret)
    {
        if (all_models_indexed_) {
            indexReturn(ret);
            return;
        }
        // Every return of a trace that deletes instances passes here: the
        // few static ids looked for are compared in place.
        if (indexed_models_.empty())
            return;
        const unsigned long staticId = ret->message_->model_->id_;
        for (unsigned long indexed : indexed_models_)
            if (indexed == staticId) {
                indexReturn(ret);
                return;
            }
    }

    /// The running records of `thread_infos_`, oldest first, and the place of
    /// `running_thread_info_` among them.
    std::vector<TDFThreadInfoList::Node*> running_infos_;
    size_t running_index_ = 0;

    /// The instances "SA" still has to look at, in creation order: those of
    /// `instances_` up to `sync_last_seen_`, less those found dead at
    /// `sync_checked_at_`. A dead instance stays dead while the clock does
    /// not go back and its deletion is not replaced (`sync_stale_`), so a long
    /// trace does not walk all its dead instances at every "SA".
    std::vector<TDFInstance*> sync_candidates_;
    TDFInstanceList::Node* sync_last_seen_ = nullptr;
    unsigned long long sync_checked_at_ = 0;
    bool sync_stale_ = false;

private:
    static const size_t FEW_MODELS = 8;

    void indexReturn(TDFMessageReturn* ret);

    // The index of `returnsOfModel`, by static id.
    std::unordered_map<unsigned long, std::deque<TDFMessageReturn*>> returns_by_model_;
    // The static ids looked for, while they are few; then every return is
    // filed.
    std::vector<unsigned long> indexed_models_;
    bool all_models_indexed_ = false;
};

#endif
