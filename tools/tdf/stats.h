// tdf stats: what a trace holds at a glance.
#ifndef WCET_TOOLS_TDF_STATS_H
#define WCET_TOOLS_TDF_STATS_H

#include "tdfdump.h"

#include <QJsonObject>
#include <QString>

class TDF;

/// Figures gathered over every trace of the input.
class TraceStats {
public:
    /// Adds what the reader holds now (called once per trace, before a reset).
    void addTrace(TDF& reader);
    /// Takes what outlives the traces (definition blocks, diagnostics).
    void finish(TDF& reader, int errors, int warnings);

    QString text() const;
    QJsonObject json() const;

private:
    struct Time {
        bool known = false;
        unsigned long long value = 0;
        QString text;
    };
    void keepSmaller(Time& kept, unsigned long long value, const QString& text);

    long long objects_ = 0;
    long long by_kind_[TDF_OBJECT_KIND_COUNT] = {};
    long long living_instances_ = 0, destroyed_instances_ = 0;
    long long answered_ = 0, unanswered_ = 0, open_calls_ = 0;
    long long loops_ = 0, threads_ = 0;
    int traces_ = 0, blocks_ = 0, errors_ = 0, warnings_ = 0;
    Time first_time_, min_time_, last_time_, min_step_, max_heap_;
};

#endif
