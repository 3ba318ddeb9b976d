// tdf stats: counting kinds, instances, messages, loops and times.
#include "stats.h"

#include "tdf.h"
#include "tdfmodel.h"

#include <QJsonArray>

// Accumulates figures over a series of traces and prints them as text or JSON. Each trace must be
// added while the reader still holds it, since the counts come straight from the reader's lists;
// finish then takes the figures that are not per trace, and text and json only read the result.
// Times are stored with their formatted text because formatting needs the reader, which the output
// methods do not have. A `known` flag separates a value never seen from a real zero.
void TraceStats::keepSmaller(Time& kept, unsigned long long value, const QString& text)
{
    if (!kept.known || value < kept.value)
        kept = Time { true, value, text };
}

void TraceStats::addTrace(TDF& reader)
{
    ++traces_;
    // An object whose type is out of range counts in the total but under no kind, so the kinds can
    // add up to less than `objects_`. The test also keeps the index inside the array.
    reader.objects_.forEach([&](TDFObject* object) {
        ++objects_;
        if (object->type_ >= 0 && object->type_ < TDF_OBJECT_KIND_COUNT)
            ++by_kind_[object->type_];
    });
    // The conditional yields the counter itself, not a copy, so the increment reaches the member.
    reader.instances_.forEach(
        [&](TDFInstance* instance) { ++(instance->deleter_ ? destroyed_instances_ : living_instances_); });
    reader.messages_.forEach([&](TDFMessage* message) { ++(message->return_ ? answered_ : unanswered_); });
    // A call is open when it has no message or its message has no return. In the second case the
    // message also counts as unanswered above, so the two figures overlap.
    reader.calls_.forEach([&](TDFMessageCall* call) {
        if (!call->message_ || !call->message_->return_)
            ++open_calls_;
    });
    loops_ += reader.loop_starts_.count;
    threads_ += reader.threads_.count;

    // Kept from the first trace that has one, unlike the smallest time: traces starting at 100 and
    // then 5 give first time 100, and the smallest can still be 5.
    if (reader.has_first_time_ && !first_time_.known)
        first_time_ = Time { true, reader.first_time_, reader.strTime(reader.first_time_) };
    if (reader.has_min_time_)
        keepSmaller(min_time_, reader.min_time_, reader.strTime(reader.min_time_));
    if (reader.has_min_time_step_)
        keepSmaller(min_step_, reader.min_time_step_, reader.strTime(reader.min_time_step_));
    // Not a time, so its text is the plain number. The `known` test lets a largest size of 0 be
    // recorded.
    if (reader.has_heap_size_ && (!max_heap_.known || reader.max_heap_size_ > max_heap_.value))
        max_heap_ = Time { true, reader.max_heap_size_, QString::number(reader.max_heap_size_) };
    // Each later trace overwrites this, while one without objects leaves the previous value. It is
    // the time of the last object in the list, not the greatest time.
    if (List<TDFObject*>::Node* last = reader.objects_.last())
        last_time_ = Time { true, last->value->time_, reader.strTime(last->value->time_) };
}

void TraceStats::finish(TDF& reader, int errors, int warnings)
{
    // Assigned, not added: the blocks outlive a trace, so summing them per trace would count the
    // same ones again.
    blocks_ = reader.definition_blocks_.count;
    errors_ = errors;
    warnings_ = warnings;
}

namespace {

QString timeText(bool known, const QString& text) { return known ? text : QString("-"); }

} // namespace

QString TraceStats::text() const
{
    QString out = QString("objects: %1\n").arg(objects_);
    // Kinds that never occurred are left out here and in the JSON.
    for (int kind = 0; kind < TDF_OBJECT_KIND_COUNT; ++kind)
        if (by_kind_[kind])
            out += QString("  %1: %2\n").arg(tdfObjectKindName(kind)).arg(by_kind_[kind]);
    out += QString("instances: %1 living, %2 destroyed\n").arg(living_instances_).arg(destroyed_instances_);
    out += QString("messages: %1 answered, %2 unanswered\n").arg(answered_).arg(unanswered_);
    out += QString("open calls: %1\n").arg(open_calls_);
    out += QString("loops: %1\n").arg(loops_);
    out += QString("threads: %1\n").arg(threads_);
    out += QString("traces: %1\n").arg(traces_);
    out += QString("definition blocks: %1\n").arg(blocks_);
    out += QString("first time: %1\n").arg(timeText(first_time_.known, first_time_.text));
    out += QString("smallest time: %1\n").arg(timeText(min_time_.known, min_time_.text));
    out += QString("last time: %1\n").arg(timeText(last_time_.known, last_time_.text));
    out += QString("smallest time step: %1\n").arg(timeText(min_step_.known, min_step_.text));
    out += QString("largest heap size: %1\n").arg(timeText(max_heap_.known, max_heap_.text));
    out += QString("errors: %1\nwarnings: %2\n").arg(errors_).arg(warnings_);
    return out;
}

QJsonObject TraceStats::json() const
{
    QJsonObject kinds;
    // The counts become doubles, as JSON numbers are in Qt, and stay exact up to 2^53.
    for (int kind = 0; kind < TDF_OBJECT_KIND_COUNT; ++kind)
        if (by_kind_[kind])
            kinds[tdfObjectKindName(kind)] = double(by_kind_[kind]);
    // An unknown time becomes null, where the text output has "-".
    auto time = [](const Time& t) { return t.known ? QJsonValue(t.text) : QJsonValue(QJsonValue::Null); };
    QJsonObject out;
    out["objects"] = double(objects_);
    out["kinds"] = kinds;
    out["instances"] = QJsonObject { { "living", double(living_instances_) },
        { "destroyed", double(destroyed_instances_) } };
    out["messages"]
        = QJsonObject { { "answered", double(answered_) }, { "unanswered", double(unanswered_) } };
    out["open_calls"] = double(open_calls_);
    out["loops"] = double(loops_);
    out["threads"] = double(threads_);
    out["traces"] = traces_;
    out["definition_blocks"] = blocks_;
    out["first_time"] = time(first_time_);
    out["smallest_time"] = time(min_time_);
    out["last_time"] = time(last_time_);
    out["smallest_time_step"] = time(min_step_);
    // Written as a string because a double could not hold every 64-bit value exactly; a default
    // QJsonValue is null.
    out["largest_heap_size"] = max_heap_.known ? QJsonValue(QString::number(max_heap_.value)) : QJsonValue();
    out["errors"] = errors_;
    out["warnings"] = warnings_;
    return out;
}
