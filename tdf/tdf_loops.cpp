// Loop, synchronisation, action, note and glyph records: LS, LE, SA, SY, AC, the action blocks BA and EA, NO
// and GL.
#include "tdf.h"

#include "decimaltext.h"
#include "naming.h"
#include "tdf_indexes.h"
#include "tdf_records.h"
#include "tdfdelete.h"
#include "tdffactory.h"
#include "tdfloop.h"

#include <QSet>
#include <QTextCodec>

using namespace tdfrecords;

namespace {

// Diagnostics of these records: errors in context "Error", warnings in "Warning".
const char MISSING_ITERATION[] = QT_TRANSLATE_NOOP("Error", "missing iteration into loop start statement.");
const char LOOP_END_WITHOUT_START[] = QT_TRANSLATE_NOOP("Error", "can't found loop start for this end loop.");
const CommentedText LOOP_TOO_DEEP = QT_TRANSLATE_NOOP3(
    "Error", "loops nested deeper than %1 levels: loop start ignored.", "%1 is a number");

// Every loop keeps its dotted nesting number, whose length grows with the
// depth: past this many open loops a loop start is dropped, so that a short
// trace of loop starts alone cannot make the model grow with the square of
// its length.
const int MAX_LOOP_DEPTH = 256;
const char SYNC_NO_LABEL[] = QT_TRANSLATE_NOOP("Error", "neither string nor number for synchronisation.");
const char SYNC_TEXT_UNKNOWN[]
    = QT_TRANSLATE_NOOP("Error", "can't retrieve text id for synchronisation in definition block.");
const char TEXT_WITHOUT_BLOCK[] = QT_TRANSLATE_NOOP("Error", "can't retrieve text, no definition block set.");
const char SA_WITHOUT_INSTANCE[]
    = QT_TRANSLATE_NOOP("Error", "SA whitout instance: no synchronisation created.");
const CommentedText SY_ALREADY_INCLUDED
    = QT_TRANSLATE_NOOP3("Error", "instance %1 already included into synchronisation.", "%1 is a number");
const CommentedText SY_DESTROYED
    = QT_TRANSLATE_NOOP3("Error", "instance %1 is destroyed at synchronisation time.", "%1 is a number");
const char ACTION_NO_LABEL[] = QT_TRANSLATE_NOOP("Error", "neither string nor number for action.");
const char ACTION_TEXT_UNKNOWN[]
    = QT_TRANSLATE_NOOP("Error", "can't retrieve text id for action in definition block.");
// An action block reports an unknown text in its own, historical spelling.
const char ACTION_BLOCK_TEXT_UNKNOWN[]
    = QT_TRANSLATE_NOOP("Error", "can't retrive text id for action in definition block.");
const char ACTION_INSTANCE_UNKNOWN[] = QT_TRANSLATE_NOOP("Error", "can't find instance for action.");
const char NOTE_REPLACES_NOTE[]
    = QT_TRANSLATE_NOOP("Warning", "pending note while reading new one (ignore previous).");
const char NOTE_REPLACES_GLYPH[]
    = QT_TRANSLATE_NOOP("Warning", "pending glyph while reading note (ignore glyph).");
const CommentedText UNKNOWN_CODEC
    = QT_TRANSLATE_NOOP3("Error", "Unknown text codec '%1'", "%1 is the text codec name read from traces");
const char STATIC_TEXT_UNKNOWN[] = QT_TRANSLATE_NOOP("Error", "can't retrieve static text.");
const char GLYPH_REPLACES_GLYPH[]
    = QT_TRANSLATE_NOOP("Warning", "pending glyph while reading new one (ignore previous).");
const char GLYPH_REPLACES_NOTE[]
    = QT_TRANSLATE_NOOP("Warning", "pending note while reading glyph (ignore note).");
const char GLYPH_WITHOUT_BLOCK[] = QT_TRANSLATE_NOOP("Error", "no definition block set.");
const char GLYPH_WITHOUT_TCF[] = QT_TRANSLATE_NOOP("Error", "definition block without tcf");
const char GLYPH_ID_NOT_NUMBER[] = QT_TRANSLATE_NOOP("Error", "glyph id must be a number.");
const char GLYPH_MODEL_UNKNOWN[] = QT_TRANSLATE_NOOP("Error", "can't retrieve glyph model");

// What a synchronisation or an action shows: its own name, or a static text.
struct Label {
    QString name;
    TDFDBText* text = nullptr;
};

// The messages of a label that names neither, or an unknown static text.
struct LabelErrors {
    const char* missing;
    const char* unknownText;
};

const LabelErrors SYNC_LABEL_ERRORS = { SYNC_NO_LABEL, SYNC_TEXT_UNKNOWN };
const LabelErrors ACTION_LABEL_ERRORS = { ACTION_NO_LABEL, ACTION_TEXT_UNKNOWN };
const LabelErrors ACTION_BLOCK_LABEL_ERRORS = { ACTION_NO_LABEL, ACTION_BLOCK_TEXT_UNKNOWN };

// Reads the first field of SA, SY, AC and BA: a quoted name or the id of a
// static text of the current block. An empty name falls back on the number
// unless `emptyIsName`. Reports and returns false when neither is there.
bool readLabel(TDF& reader, char** cursor, bool emptyIsName, const LabelErrors& errors, Label* label)
{
    QString name;
    if (reader.readString(cursor, name, true) && !name.isNull() && (emptyIsName || !name.isEmpty())) {
        label->name = name;
        return true;
    }
    unsigned long id = 0;
    if (!reader.readNumber(cursor, &id)) {
        reader.error(errors.missing);
        return false;
    }
    if (!reader.current_block_) {
        reader.error(TEXT_WITHOUT_BLOCK);
        return false;
    }
    label->text = reader.current_block_->getTextFromId(id);
    if (!label->text) {
        reader.error(errors.unknownText);
        return false;
    }
    return true;
}

// Reads the acting instance of AC and BA after white space: the instance
// with the id read, a destroyed one included, or the world (null) for an id
// 0 that names none. False when there is no id (without a message, leaving
// `instance` as it was) or when another id names no instance (reported,
// `instance` set to null).
bool readActor(TDF& reader, char** cursor, TDFInstance** instance)
{
    reader.readWhite(cursor);
    unsigned long id = 0;
    if (!reader.readNumber(cursor, &id))
        return false;
    *instance = reader.instance_hash_.search(id);
    if (!*instance && id != 0) {
        reader.error(ACTION_INSTANCE_UNKNOWN);
        return false;
    }
    return true;
}

// Makes an action of `instance` (null: the world) showing `text` or
// `name`, with the pending style and link, which are used up; files and
// stamps it. Shared by "AC" and the action blocks.
TDFAction* makeAction(TDF& reader, TDFDBText* text, TDFInstance* instance, const QString& name)
{
    TDFAction* action = reader.make(&TDFFactory::newTDFAction);
    action->text_ = text;
    action->instance_ = instance;
    action->setName(name);
    takeStyleAndLink(reader, action);
    reader.appendObject(action);
    action->action_node_ = reader.actions_.append(action);
    stampTime(reader, action);
    return action;
}

// What "NO" and "GL" do with the annotation waiting when they read a new
// one: the pending note or glyph named by `attribute`, if any, is dropped
// with the warning `text` (of the context "Warning").
void replacePending(TDF& reader, PendingAttribute attribute, const char* text)
{
    const bool waiting
        = attribute == PENDING_NOTE ? reader.pending_note_ != nullptr : reader.pending_glyph_ != nullptr;
    if (!waiting)
        return;
    reader.warning(text);
    dropPending(reader, attribute);
}

// The loop's dotted nesting number: the numbering stack joined by ".".
QString loopId(const List<int>& numbers)
{
    QString id;
    numbers.forEach([&id](int number) {
        if (!id.isEmpty())
            id += QLatin1Char('.');
        id += DecimalDigits(number).text();
    });
    return id;
}

// Whether `instance` still lives at `time`: never destroyed, or destroyed
// by a deletion stamped later.
bool aliveAt(const TDFInstance* instance, unsigned long long time)
{
    return !instance->deleter_ || instance->deleter_->time_ > time;
}

// Completes a synchronisation over `participants` (taken over) and files it.
TDFSynchronisation* makeSynchronisation(TDF& reader, const Label& label, TDFInstanceList* participants)
{
    TDFSynchronisation* sync = reader.make(&TDFFactory::newTDFSynchronisation);
    sync->participants_ = participants;
    sync->text_ = label.text;
    sync->setName(label.name);
    takeStyleAndLink(reader, sync);
    reader.appendObject(sync);
    sync->synchronisation_node_ = reader.synchronisations_.append(sync);
    stampTime(reader, sync);
    return sync;
}

} // namespace

TDFObject* TDF::readLS(char* fields, bool* modelChanged)
{
    char* cursor = fields;
    unsigned long iterations = 0;
    if (!readNumber(&cursor, &iterations)) {
        error(MISSING_ITERATION);
        return nullptr;
    }
    if (open_loops_.count >= MAX_LOOP_DEPTH) {
        error(LOOP_TOO_DEEP, MAX_LOOP_DEPTH);
        // Its end is dropped with it.
        ++dropped_loops_;
        return nullptr;
    }
    const QString id = loopId(loop_numbers_);
    const long sequence = loop_counter_++;
    QString name;
    if (current_block_ && current_block_->tcf_link_)
        name = Naming::processLoop(
            current_block_->tcf_link_->loopNaming(), int(sequence), id, int(iterations));
    // The first loop nested in this one is number 1 at the new level.
    loop_numbers_.append(1);

    TDFLoopStart* start = make(&TDFFactory::newTDFLoopStart);
    start->iterations_ = iterations;
    start->instance_ = current_instance_;
    start->setName(name);
    start->sequence_ = sequence;
    start->loop_id_ = id;
    takeStyleAndLink(*this, start);
    appendObject(start);
    start->loop_start_node_ = loop_starts_.append(start);
    open_loops_.append(start);
    loop_start_pending_ = true;
    stampTime(*this, start);
    setChanged(modelChanged, true);
    return start;
}

TDFObject* TDF::readLE(char*, bool* modelChanged)
{
    if (dropped_loops_ > 0) {
        --dropped_loops_;
        return nullptr;
    }
    if (open_loops_.isEmpty()) {
        error(LOOP_END_WITHOUT_START);
        return nullptr;
    }
    TDFLoopStart* start = open_loops_.pop();
    TDFLoopEnd* end = make(&TDFFactory::newTDFLoopEnd);
    end->instance_ = current_instance_;
    takeStyleAndLink(*this, end);
    end->loop_start_ = start;
    start->loop_end_ = end;
    end->last_object_ = objects_.isEmpty() ? nullptr : objects_.last()->value;
    stampTime(*this, end);
    appendObject(end);
    end->loop_end_node_ = loop_ends_.append(end);

    // Move the numbering on to the next sibling of the loop just ended.
    loop_numbers_.pop();
    loop_numbers_.append(loop_numbers_.pop() + 1);
    setChanged(modelChanged, true);
    return end;
}

void TDFReaderIndexes::appendLivingInstances(
    const TDFInstanceList& instances, unsigned long long time, TDFInstanceList* participants)
{
    if (sync_stale_ || time < sync_checked_at_) {
        sync_candidates_.clear();
        sync_last_seen_ = nullptr;
        sync_stale_ = false;
    }
    // Take in the instances made since the last look.
    TDFInstanceList::Node* last = instances.last();
    if (last && last != sync_last_seen_) {
        TDFInstanceList::Node* node = sync_last_seen_ ? sync_last_seen_->next : instances.head;
        for (;; node = node->next) {
            sync_candidates_.push_back(node->value);
            if (node == last)
                break;
        }
        sync_last_seen_ = last;
    }
    sync_checked_at_ = time;
    size_t kept = 0;
    for (TDFInstance* instance : sync_candidates_) {
        if (aliveAt(instance, time)) {
            participants->append(instance);
            sync_candidates_[kept++] = instance;
        }
    }
    sync_candidates_.resize(kept);
}

TDFObject* TDF::readSA(char* fields, bool* modelChanged)
{
    char* cursor = fields;
    Label label;
    if (!readLabel(*this, &cursor, false, SYNC_LABEL_ERRORS, &label))
        return nullptr;

    TDFInstanceList* participants = new TDFInstanceList(owned_list_nodes_);
    // Where the world actor is hidden, it still takes part, as a null entry.
    if (current_block_ && current_block_->tcf_link_ && !current_block_->tcf_link_->displayWorldActor())
        participants->append(nullptr);
    indexes_->appendLivingInstances(instances_, time_, participants);
    if (participants->isEmpty()) {
        delete participants;
        error(SA_WITHOUT_INSTANCE);
        return nullptr;
    }
    TDFSynchronisation* sync = makeSynchronisation(*this, label, participants);
    setChanged(modelChanged, true);
    return sync;
}

TDFObject* TDF::readSY(char* fields, bool* modelChanged)
{
    char* cursor = fields;
    Label label;
    if (!readLabel(*this, &cursor, true, SYNC_LABEL_ERRORS, &label))
        return nullptr;

    readWhite(&cursor);
    TDFInstanceList* participants = new TDFInstanceList(owned_list_nodes_);
    // The instances taken so far, so that a long list is not searched for
    // each id.
    QSet<TDFInstance*> included;
    unsigned long id = 0;
    while (readNumber(&cursor, &id)) {
        // An id that names no instance stands for the world, like 0.
        TDFInstance* instance = instance_hash_.search(id);
        if (instance && included.contains(instance)) {
            error(SY_ALREADY_INCLUDED, id);
            continue;
        }
        if (instance && instance->deleter_) {
            error(SY_DESTROYED, id);
            continue;
        }
        if (instance)
            included.insert(instance);
        participants->append(instance);
    }
    if (participants->isEmpty()) {
        delete participants;
        dropPending(*this, PENDING_STYLE | PENDING_LINK);
        setChanged(modelChanged, false);
        return nullptr;
    }
    TDFSynchronisation* sync = makeSynchronisation(*this, label, participants);
    setChanged(modelChanged, true);
    return sync;
}

TDFObject* TDF::readAC(char* fields, bool* modelChanged)
{
    char* cursor = fields;
    Label label;
    TDFInstance* instance = nullptr;
    if (!readLabel(*this, &cursor, false, ACTION_LABEL_ERRORS, &label)
        || !readActor(*this, &cursor, &instance))
        return nullptr;
    TDFAction* action = makeAction(*this, label.text, instance, label.name);
    setChanged(modelChanged, true);
    return action;
}

void TDF::readBA(char* fields)
{
    // A nested block reads its fields too: the outermost "EA" makes the
    // action with what the last "BA" read, as far as it read it.
    Label label;
    const bool labelled = readLabel(*this, &fields, true, ACTION_BLOCK_LABEL_ERRORS, &label);
    action_text_ = label.name;
    action_text_object_ = label.text;
    if (!labelled || !readActor(*this, &fields, &action_instance_))
        return;
    ++action_depth_;
    in_action_block_ = true;
}

TDFObject* TDF::readEA(char*, bool* modelChanged)
{
    // Only the outermost block makes the action.
    if (--action_depth_ != 0)
        return nullptr;
    in_action_block_ = false;

    TDFAction* action = makeAction(*this, action_text_object_, action_instance_, action_text_);
    setChanged(modelChanged, true);
    return action;
}

void TDF::readNO(char* fields)
{
    replacePending(*this, PENDING_NOTE, NOTE_REPLACES_NOTE);
    replacePending(*this, PENDING_GLYPH, NOTE_REPLACES_GLYPH);

    char* cursor = fields;
    QString first;
    QString text;
    TDFDBText* staticText = nullptr;
    if (readString(&cursor, first, true) && !first.isNull()) {
        // A first string that names a codec announces a second string
        // written in it; without a second string it is the note itself, and
        // the codec, which only decodes a second string, is not looked up.
        readWhite(&cursor);
        if (*cursor == '"')
            text_codec_ = QTextCodec::codecForName(first.toUtf8());
        QString second;
        const bool hasSecond = readString(&cursor, second, true) && !second.isEmpty();
        QTextCodec* codec = text_codec_;
        text_codec_ = nullptr;
        if (!hasSecond) {
            text = first;
        } else if (!codec) {
            error(errorText(UNKNOWN_CODEC).arg(first));
            return;
        } else {
            text = second;
        }
    } else {
        unsigned long id = 0;
        if (!readNumber(&cursor, &id))
            return;
        if (!current_block_) {
            error(TEXT_WITHOUT_BLOCK);
            return;
        }
        readString(&cursor, text, true);
        staticText = current_block_->getTextFromId(id);
        if (!staticText) {
            error(STATIC_TEXT_UNKNOWN);
            return;
        }
    }

    // Stamped now, when read; the event it annotates comes with a later record.
    TDFNote* note = make(&TDFFactory::newTDFNote);
    note->text_ = staticText;
    note->setName(text);
    takeStyleAndLink(*this, note);
    stampTime(*this, note);
    pending_note_ = note;
}

void TDF::readGL(char* fields)
{
    replacePending(*this, PENDING_GLYPH, GLYPH_REPLACES_GLYPH);
    replacePending(*this, PENDING_NOTE, GLYPH_REPLACES_NOTE);
    TCF* tcf = currentConfiguration(*this, GLYPH_WITHOUT_BLOCK, GLYPH_WITHOUT_TCF);
    if (!tcf)
        return;
    char* cursor = fields;
    unsigned long id = 0;
    if (!readNumber(&cursor, &id)) {
        error(GLYPH_ID_NOT_NUMBER);
        return;
    }
    Glyph* kind = configuredGlyph(tcf, id);
    if (!kind) {
        error(GLYPH_MODEL_UNKNOWN);
        return;
    }
    TDFDBText* staticText = nullptr;
    unsigned long textId = 0;
    if (readNumber(&cursor, &textId)) {
        staticText = current_block_->getTextFromId(textId);
        if (!staticText) {
            error(STATIC_TEXT_UNKNOWN);
            return;
        }
    }
    QString name;
    readString(&cursor, name, true);

    // A glyph is drawn from its configured kind: the pending style is used up
    // but given to nothing.
    TDFGlyph* glyph = make(&TDFFactory::newTDFGlyph);
    glyph->kind_ = kind;
    glyph->text_ = staticText;
    glyph->setName(name);
    glyph->link_ = takeLink(*this);
    dropPending(*this, PENDING_STYLE);
    stampTime(*this, glyph);
    pending_glyph_ = glyph;
}
