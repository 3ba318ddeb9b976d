// Trace generator: a seeded walk that writes definition, call, loop and annotation records.
#include "tracegen.h"

#include <vector>

namespace {

// Static ids of the definition block.
const int STATIC_INSTANCES = 10;
const unsigned FIRST_MESSAGE = 100;
// Lies just below FIRST_MESSAGE, so call() cannot draw it; its call and return come from churn()
// alone.
const unsigned DESTRUCTOR_MESSAGE = 99;
const unsigned FIRST_TEXT = 200;
const int TEXTS = 4;

// A small, fast generator with a fixed algorithm, so that a seed gives the
// same trace on every machine and library.
class Random {
public:
    explicit Random(unsigned long long seed)
        : state_(seed * 0x9e3779b97f4a7c15ULL + 1)
    {
    }

    // SplitMix64: the state advances by a fixed constant, and a copy is mixed by shifts and
    // multiplications that wrap modulo 2^64. Each draw moves the sequence on, so adding, dropping
    // or reordering a draw in Generator changes the rest of the trace for a given seed.
    unsigned long long next()
    {
        unsigned long long z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    /// A value in [0, bound).
    unsigned below(unsigned bound) { return static_cast<unsigned>(next() % bound); }
    /// True with the chance `percent` in 100.
    bool chance(int percent) { return below(100) < static_cast<unsigned>(percent); }
    /// True with the chance `permille` in 1000.
    bool rare(int permille) { return below(1000) < static_cast<unsigned>(permille); }

private:
    unsigned long long state_;
};

// Writes one trace while tracking the living instances, the open loops and the current instance.
// These decide what may follow, so code that writes a record affecting them must update them too.
// run() suits one call per object, since nothing clears this state afterwards.
class Generator {
public:
    Generator(const TraceShape& shape, std::FILE* out)
        : shape_(shape)
        , out_(out)
        , random_(shape.seed)
    {
        buffer_.reserve(1 << 20);
    }

    TraceCounts run()
    {
        writeDefinitions();
        writeStart();
        unsigned long long nextChurn = shape_.churnEvery;
        while (counts_.records < shape_.records) {
            if (shape_.churnEvery > 0 && counts_.records >= nextChurn) {
                churn();
                // The threshold moves on from its old value, not from the present count, since one
                // step may write many records. With churnEvery 100, a churn at record 130 sets the
                // next at 200, not 230.
                nextChurn += shape_.churnEvery;
            }
            step();
        }
        while (!loops_.empty())
            endLoop();
        flush();
        return counts_;
    }

private:
    void line(const std::string& text)
    {
        buffer_ += text;
        buffer_ += '\n';
        ++counts_.records;
        // Flushing from 978,576 bytes on leaves 70,000 of the reserved 1 MiB free, more than a
        // note of about 16 KiB needs, so the string need not reallocate.
        if (buffer_.size() >= (1 << 20) - 70000)
            flush();
    }

    void flush()
    {
        std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
        buffer_.clear();
    }

    static std::string num(unsigned long long value) { return std::to_string(value); }

    void writeDefinitions()
    {
        line("DB \"uml\"");
        line("ID 1 1");
        line("SO \"bench/generated.c\" 20261218 \"txt\"");
        static const char* const types[STATIC_INSTANCES]
            = { "task", "task", "task", "object", "object", "object", "object", "object", "isr", "proxy" };
        for (int i = 1; i <= STATIC_INSTANCES; ++i) {
            line("LK " + num(10 * i));
            line("IN \"" + std::string(types[i - 1]) + "\" " + num(i) + " \"Unit" + num(i) + "\"");
        }
        line("MS " + num(DESTRUCTOR_MESSAGE) + " \"~Unit\"");
        for (int m = 0; m < shape_.messageKinds; ++m) {
            if (m % 4 == 0)
                line("LK " + num(1000 + m));
            line("MS " + num(FIRST_MESSAGE + m) + " \"operation" + num(m) + "\"");
        }
        static const char* const texts[TEXTS] = { "all ready", "sample taken", "buffer flushed", "limit" };
        for (int t = 0; t < TEXTS; ++t)
            line("TX " + num(FIRST_TEXT + t) + " \"" + texts[t] + "\"");
        line("ED");
    }

    void writeStart()
    {
        line("TU \"us\"");
        line("TS 1");
        line("SF 1 1 1");
        line("TM 0");
        line("HS 4096");
        for (int i = 0; i < shape_.instances; ++i)
            declare(static_cast<unsigned long>(i + 1));
    }

    void declare(unsigned long id)
    {
        // Spreads the ids over the static instances in turn: id 10 gives 1 + 9 % 10 = 10, id 11
        // gives 1 again.
        line("NI " + num(1 + (id - 1) % STATIC_INSTANCES) + " " + num(id));
        living_.push_back(id);
        current_ = id;
        ++counts_.instances;
    }

    // Needs a non-empty list, as below(0) would divide by zero. generateTrace() ensures at least
    // two instances, and churn() replaces the one it removes.
    unsigned long anyLiving() { return living_[random_.below(static_cast<unsigned>(living_.size()))]; }

    // One top-level event: a call tree most of the time, else a loop record,
    // a synchronisation, an action or a time record.
    void step()
    {
        const unsigned roll = random_.below(1000);
        // The shares count steps, not records: 12 % loops, 6 % for each of the next three kinds
        // and 70 % call trees, which write at least two lines each. A roll of 80 opens a loop
        // unless three are open; a roll of 30 closes one if it can.
        if (roll < 120) {
            if (!loops_.empty() && (roll < 60 || loops_.size() >= 3))
                endLoop();
            else
                startLoop();
        } else if (roll < 180) {
            synchronise();
        } else if (roll < 240) {
            act();
        } else if (roll < 300) {
            stamp();
        } else {
            callTree();
        }
    }

    void startLoop()
    {
        line("LS " + num(1 + random_.below(20)));
        loops_.push_back(true);
        ++counts_.loops;
    }

    void endLoop()
    {
        line("LE");
        loops_.pop_back();
    }

    void synchronise()
    {
        ++counts_.synchronisations;
        if (random_.chance(50)) {
            line(random_.chance(50) ? "SA " + num(FIRST_TEXT) : "SA \"barrier\"");
            return;
        }
        std::string text = "SY " + num(FIRST_TEXT + 1);
        std::vector<unsigned long> chosen;
        const unsigned count = 2 + random_.below(4);
        // Repeated ids are drawn again. The second condition ends the loop when the living
        // instances run out: with 2 living and a count of 5 it stops at 2 instead of drawing for
        // ever.
        while (chosen.size() < count && chosen.size() < living_.size()) {
            unsigned long id = anyLiving();
            bool listed = false;
            for (unsigned long c : chosen)
                listed = listed || c == id;
            if (!listed)
                chosen.push_back(id);
        }
        for (unsigned long id : chosen)
            text += " " + num(id);
        line(text);
    }

    void act()
    {
        ++counts_.actions;
        const unsigned long actor = anyLiving();
        line(random_.chance(50) ? "AC " + num(FIRST_TEXT + 2) + " " + num(actor)
                                : "AC \"action\" " + num(actor));
    }

    void stamp()
    {
        ++counts_.times;
        // Derived from the record count, so the times only rise: after 200 records the stamp is
        // 3000.
        line("TM " + num(10 * counts_.records + 1000));
        if (random_.chance(30))
            line("HS " + num(4096 + random_.below(65536)));
    }

    // Switches to a thread: now and then another thread blocks or gets ready,
    // then the chosen one runs.
    void switchThread()
    {
        const unsigned thread = 1 + random_.below(static_cast<unsigned>(shape_.threads));
        if (random_.chance(30)) {
            const unsigned other = 1 + random_.below(static_cast<unsigned>(shape_.threads));
            line("TI " + num(other) + " " + (random_.chance(50) ? "2" : "0") + " " + num(other % 16));
            ++counts_.threadRecords;
        }
        std::string text = "TI " + num(thread) + " 1 " + num(thread % 16);
        if (random_.chance(10))
            text += " \"thread" + num(thread) + "\"";
        line(text);
        ++counts_.threadRecords;
    }

    void callTree()
    {
        if (shape_.threads > 0 && random_.chance(20))
            switchThread();
        const unsigned long sender = anyLiving();
        // Written only on a change, so current_ has to match the instance that the records so far
        // have selected.
        if (sender != current_)
            line("CI " + num(sender));
        call(sender, 1);
    }

    std::string noteText()
    {
        if (!shape_.longNotes)
            return "checked in state " + num(random_.below(100));
        std::string text;
        // Gives 1024 to 16383 characters, which the last word may overrun. The backslashes added
        // below go into the trace, so that the inner quotes do not end the string field.
        const unsigned length = 1024 + random_.below(15 * 1024);
        while (text.size() < length) {
            text += "word" + num(random_.below(1000)) + ' ';
            if (random_.chance(2))
                text += "\\\"quoted\\\" ";
        }
        return text;
    }

    // One call from `from` (the current instance) and its return, with calls
    // nested inside it below `maxDepth`.
    void call(unsigned long from, int depth)
    {
        ++counts_.calls;
        const unsigned long model = FIRST_MESSAGE + random_.below(static_cast<unsigned>(shape_.messageKinds));
        unsigned long to = anyLiving();
        // A call to the sender itself is redirected too. Receiver 0 gets no nested calls, so
        // `from` is a living instance at every depth.
        if (to == from || random_.chance(2))
            to = 0; // the world
        if (random_.chance(5)) {
            line("NO \"" + noteText() + "\"");
            ++counts_.notes;
        } else if (random_.rare(5)) {
            // A glyph after a note would replace it, with a warning.
            line("GL 4");
        }
        if (random_.chance(5)) {
            const unsigned long callId = ++call_ids_;
            line("MC " + num(callId) + " " + num(model));
            line("ME " + num(model) + " " + num(to) + " " + num(callId));
        } else if (random_.chance(10)) {
            line("ME " + num(model) + " " + num(to) + " \"named\"");
        } else {
            line("ME " + num(model) + " " + num(to));
        }
        current_ = to;
        // The first nested call comes with the chance `deeperPercent`, each
        // further one with half the remaining chance, so that even a deep
        // shape makes trees of bounded size on average.
        const int siblingPercent = (100 - shape_.deeperPercent) / 2;
        // With deeperPercent 50 the first nested call has a chance of 50 %, each further one (100
        // - 50) / 2 = 25 %: on average 0.5 / 0.75, about 0.67, nested calls. At maxDepth nothing
        // is drawn.
        for (int nested = 0; to != 0 && depth < shape_.maxDepth
             && random_.chance(nested == 0 ? shape_.deeperPercent : siblingPercent);
             ++nested)
            call(to, depth + 1);
        // The nested calls have written their returns by now, so calls and returns pair up like
        // brackets.
        line("MR " + num(model));
        current_ = from;
    }

    // Destroys one short-lived instance, now and then through its destructor
    // call, and declares a new one with a new id in its place.
    void churn()
    {
        const int shortLived = shape_.instances - shape_.longLived;
        if (shortLived <= 0)
            return;
        // The first longLived slots hold the instances that stay. With 50 instances and 10
        // long-lived ones this draws a slot from 10 to 49, so a killer from the first ten cannot
        // be the victim.
        const size_t slot
            = static_cast<size_t>(shape_.longLived) + random_.below(static_cast<unsigned>(shortLived));
        const unsigned long victim = living_[slot];
        if (random_.chance(25)) {
            const unsigned long killer = living_[random_.below(static_cast<unsigned>(shape_.longLived))];
            if (killer != current_)
                line("CI " + num(killer));
            line("ME " + num(DESTRUCTOR_MESSAGE) + " " + num(victim));
            line("MR " + num(DESTRUCTOR_MESSAGE));
            line("DI " + num(victim) + " " + num(DESTRUCTOR_MESSAGE));
            current_ = killer;
        } else {
            line("DI " + num(victim));
            if (current_ == victim)
                current_ = 0;
        }
        // Erasing shifts only later slots and declare() appends, so the long-lived instances keep
        // their slots and the size is restored.
        living_.erase(living_.begin() + static_cast<long>(slot));
        declare(++last_id_);
    }

    const TraceShape& shape_;
    std::FILE* out_;
    Random random_;
    std::string buffer_;
    TraceCounts counts_;
    std::vector<unsigned long> living_;
    std::vector<bool> loops_;
    unsigned long current_ = 0;
    unsigned long call_ids_ = 0;
    // Replacements start at id 1000001. The first instances take 1 to `instances`, so the two
    // ranges stay apart while that is at most 1000000.
    unsigned long last_id_ = 1000000;
};

} // namespace

TraceCounts generateTrace(const TraceShape& shape, std::FILE* out)
{
    // Generator keeps a reference to its shape, so this corrected copy has to live until run()
    // returns.
    TraceShape checked = shape;
    if (checked.instances < 2)
        checked.instances = 2;
    // With 5 instances and the default longLived of 10, all 5 become long-lived and churn() does
    // nothing.
    if (checked.longLived < 1 || checked.longLived > checked.instances)
        checked.longLived = checked.instances;
    if (checked.messageKinds < 1)
        checked.messageKinds = 1;
    return Generator(checked, out).run();
}
