// Naming formats: reading them from resource lists and filling them.
#include "naming.h"

#include "decimaltext.h"
#include "error.h"
#include "qares.h"

#include <QCoreApplication>
#include <QStringBuilder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The built-in namings, for instance and loop types that have none
// (context "Naming").
struct BuiltInName {
    const char* source;
    const char* comment;
};
const BuiltInName BUILT_IN_INSTANCE_NAME = QT_TRANSLATE_NOOP3(
    "Naming", "obj%1:%2", "%1 is an occurence number, %2 a class name; result is displayed in trace viewer");
const BuiltInName BUILT_IN_LOOP_NAME = QT_TRANSLATE_NOOP3("Naming", "Loop%1:%2",
    "%1 is a loop id (ie 3.2.8), %2 the number of iteration; this string is displayed a the loop name");

QString translated(const BuiltInName& name)
{
    return QCoreApplication::translate("Naming", name.source, name.comment);
}

// Builds a naming from a resource list and later expands its format into a displayed name. The
// reader turns the list's elements into operations, its first string serving both as the format
// and as the first operation. processInstance and processLoop each hand process a callback that
// maps an operation type to its filling. process then walks the operations from the second on,
// passing the partly filled text from one to the next, so their order decides which marker gets
// which value.
struct OpName {
    const char* identifier;
    NamingOp::NamingType type;
};

// LITERAL has no entry, since the reader makes it from string elements. Identifiers are compared
// exactly, case included.
const OpName OP_NAMES[] = {
    { "D_OCCURENCE", NamingOp::D_OCCURENCE },
    { "STATIC_NAME", NamingOp::STATIC_NAME },
    { "LOOP_ID", NamingOp::LOOP_ID },
    { "LOOP_REPEAT", NamingOp::LOOP_REPEAT },
    { "LOOP_NUMBER", NamingOp::LOOP_NUMBER },
};

void reportAt(const QString& message, const QARes* node)
{
    Error::error(message, node->srcFileName(), node->line(), node->column());
}

// Whether `text` holds a marker QString::arg fills: a percent sign, an
// optional L, then a decimal digit. Scanned by hand, since every instance
// the reader names passes here.
bool hasMarker(const QString& text)
{
    const QChar* data = text.constData();
    const int length = text.size();
    for (int at = 0; at < length; ++at) {
        if (data[at] != QLatin1Char('%'))
            continue;
        // The bounds checks let a trailing "%" or "%L" count as plain text, while "%1" and "%L1"
        // are markers.
        int next = at + 1;
        if (next < length && data[next] == QLatin1Char('L'))
            ++next;
        if (next < length && data[next] >= QLatin1Char('0') && data[next] <= QLatin1Char('9'))
            return true;
    }
    return false;
}

// QString::arg complains on the console when no marker is left; a format
// with fewer markers than operations is legitimate here, so skip the call.
QString fill(const QString& text, const QString& value) { return hasMarker(text) ? text.arg(value) : text; }

// The longest name a naming makes: literals holding markers can double a
// name at every operation, so that a few dozen of them would take all memory.
const int MAX_NAME_LENGTH = 4096;

// Writes `text` at `out` and returns where it ends.
QChar* writeText(const QString& text, QChar* out) { return std::copy(text.begin(), text.end(), out); }

// What fills one place of a name: a text (null for none), or a number.
// The text is not copied: it outlives the name being made.
class Filling {
public:
    Filling() = default;
    Filling(const QString& text)
        : text_(&text)
    {
    }
    Filling(QString&&) = delete;
    explicit Filling(long long number)
        : digits_(number)
        , number_(true)
    {
    }
    QString text() const { return number_ ? QString(digits_.text()) : text_ ? *text_ : QString(); }
    int size() const { return number_ ? digits_.text().size() : text_ ? text_->size() : 0; }
    /// Writes the filling at `out`, which has room for `size()` characters,
    /// and returns where it ends.
    QChar* writeTo(QChar* out) const
    {
        if (number_) {
            const QLatin1String digits = digits_.text();
            return std::copy(digits.begin(), digits.end(), out);
        }
        return text_ ? writeText(*text_, out) : out;
    }

private:
    const QString* text_ = nullptr;
    DecimalDigits digits_;
    bool number_ = false;
};

// Applies the operations after the first (the format itself) in order;
// `value` gives an operation's filling, or a null string to skip it.
// `step` sees the name after each operation; false from it stops. A name
// that grows past MAX_NAME_LENGTH is cut there and no later operation applies.
template <class F, class S> QString process(const Naming* naming, F value, S step)
{
    QString result = naming->format();
    const List<NamingOp*>& ops = naming->ops();
    if (!ops.head)
        return result;
    for (List<NamingOp*>::Node* node = ops.head->next; node != ops.head; node = node->next) {
        const NamingOp* op = node->value;
        if (op->type() == NamingOp::LITERAL) {
            result = fill(result, op->text());
        } else {
            QString filling = value(op->type());
            if (!filling.isNull())
                result = fill(result, filling);
        }
        if (result.size() > MAX_NAME_LENGTH) {
            result.truncate(MAX_NAME_LENGTH);
            step(result);
            break;
        }
        if (!step(result))
            break;
    }
    return result;
}

template <class F> QString process(const Naming* naming, F value)
{
    return process(naming, value, [](const QString&) { return true; });
}

// Whether an operation of `type` fills a marker in a name of `purpose`.
bool fills(Naming::Purpose purpose, NamingOp::NamingType type)
{
    if (purpose == Naming::INSTANCE_NAME)
        return type == NamingOp::D_OCCURENCE || type == NamingOp::STATIC_NAME;
    return type == NamingOp::LOOP_ID || type == NamingOp::LOOP_REPEAT || type == NamingOp::LOOP_NUMBER;
}

// A character of the private use area standing for the filling of `type`
// while a plan is worked out.
const ushort FIRST_PLACE = 0xE000;

QChar placeOf(NamingOp::NamingType type) { return QChar(ushort(FIRST_PLACE + type)); }

bool isPlace(QChar c)
{
    return c.unicode() >= FIRST_PLACE && c.unicode() <= FIRST_PLACE + NamingOp::LOOP_NUMBER;
}

// Whether a filling at `at` in `text` could join what stands before it
// into another marker than the plan saw: the text before ends in "%", "%L",
// "%" and a digit or "%L" and a digit.
bool joinsMarker(const QString& text, int at)
{
    int before = at - 1;
    if (before >= 0 && text[before].digitValue() != -1)
        --before;
    if (before >= 0 && text[before] == QLatin1Char('L'))
        --before;
    return before >= 0 && text[before] == QLatin1Char('%');
}

// Whether every place in `text` stands where no filling can join a marker.
bool placesStandApart(const QString& text)
{
    for (int at = 0; at < text.size(); ++at)
        if (isPlace(text[at]) && joinsMarker(text, at))
            return false;
    return true;
}

} // namespace

/// A name filled as the sequence of markers filled one after the other by
/// QString::arg would be, done once: every filling is stood for by a
/// character of its own, and the name is cut at those characters. Later
/// names put the pieces and their fillings together, which gives the same
/// name as long as no filling holds a percent sign, so that none adds or
/// changes a marker: each filling then meets the same markers at every step.
/// A naming whose texts hold such a character, or whose fillings could join
/// the text before them into a marker, has no usable plan.
struct Naming::Plan {
    bool usable = false;
    bool null_name = false;
    std::vector<QString> texts; // before each filling, and after the last
    std::vector<NamingOp::NamingType> fillings;
};

const Naming::Plan& Naming::plan(Purpose purpose) const
{
    std::unique_ptr<Plan>& slot = plans_[purpose];
    if (slot)
        return *slot;
    slot = std::make_unique<Plan>();
    Plan& plan = *slot;
    auto holdsPlace = [](const QString& text) { return std::any_of(text.begin(), text.end(), isPlace); };
    bool apart = !holdsPlace(format_);
    ops_.forEach([&](const NamingOp* op) { apart = apart && !holdsPlace(op->text()); });
    if (!apart)
        return plan;
    const QString name = process(
        this,
        [purpose](
            NamingOp::NamingType type) { return fills(purpose, type) ? QString(placeOf(type)) : QString(); },
        [&apart](const QString& step) { return apart = placesStandApart(step); });
    // A name cut at the longest length is made operation by operation.
    if (!apart || name.size() >= MAX_NAME_LENGTH)
        return plan;
    plan.usable = true;
    plan.null_name = name.isNull();
    int from = 0;
    for (int at = 0; at < name.size(); ++at) {
        if (!isPlace(name[at]))
            continue;
        plan.texts.push_back(name.mid(from, at - from));
        plan.fillings.push_back(NamingOp::NamingType(name[at].unicode() - FIRST_PLACE));
        from = at + 1;
    }
    plan.texts.push_back(name.mid(from));
    return plan;
}

namespace {

// The name of `purpose`, `value` giving each filling: put together from the
// plan when `plain` (no filling holds a percent sign) and the plan is
// usable, else filled marker by marker. A number's digits go into the name
// without a text of their own.
template <class F> QString name(const Naming* naming, Naming::Purpose purpose, F value, bool plain)
{
    auto text = [&value](NamingOp::NamingType type) { return value(type).text(); };
    const Naming::Plan& plan = naming->plan(purpose);
    if (!plain || !plan.usable)
        return process(naming, text);
    if (plan.null_name)
        return QString();
    QVarLengthArray<Filling, 8> fillings;
    int length = plan.texts.back().size();
    for (size_t i = 0; i < plan.fillings.size(); ++i) {
        fillings.append(value(plan.fillings[i]));
        length += plan.texts[i].size() + fillings.back().size();
    }
    if (length > MAX_NAME_LENGTH)
        return process(naming, text);
    // Made in one piece of the length worked out: an empty name is empty,
    // not null.
    if (length == 0)
        return QString(QLatin1String(""));
    QString result(length, Qt::Uninitialized);
    QChar* out = result.data();
    for (int i = 0; i < fillings.size(); ++i)
        out = fillings[i].writeTo(writeText(plan.texts[size_t(i)], out));
    writeText(plan.texts.back(), out);
    return result;
}

} // namespace

NamingOp::NamingOp(NamingOp::NamingType type)
    : type_(type)
{
}

NamingOp::NamingOp(const QString& text)
    : type_(LITERAL)
    , text_(text)
{
}

Naming::Naming() = default;

Naming::~Naming()
{
    // Adding one operation twice, or to two namings, would delete it twice.
    ops_.forEach([](NamingOp* op) { delete op; });
}

void Naming::setFormat(const QString& format)
{
    format_ = format;
    forgetPlans();
}

void Naming::addOp(NamingOp* op)
{
    if (op)
        ops_.append(op);
    forgetPlans();
}

void Naming::forgetPlans() const
{
    for (std::unique_ptr<Plan>& plan : plans_)
        plan.reset();
}

BuiltInInstanceNaming::BuiltInInstanceNaming()
    : format_(translated(BUILT_IN_INSTANCE_NAME))
    , untranslated_(format_ == QLatin1String(BUILT_IN_INSTANCE_NAME.source))
{
}

QString BuiltInInstanceNaming::name(int occurrence, const QString& staticName) const
{
    // Untranslated, the markers are filled in place: no filling meets
    // another marker, since the static name comes last.
    if (untranslated_)
        return QLatin1String("obj") % DecimalDigits(occurrence).text() % QLatin1Char(':') % staticName;
    return format_.arg(occurrence).arg(staticName);
}

QString Naming::processInstance(
    Naming* naming, int occurrence, const QString& staticName, const BuiltInInstanceNaming* builtIn)
{
    if (!naming)
        return builtIn ? builtIn->name(occurrence, staticName)
                       : BuiltInInstanceNaming().name(occurrence, staticName);
    // A null static name still fills its marker.
    const QString empty = staticName.isNull() ? QString("") : QString();
    const QString& shownName = staticName.isNull() ? empty : staticName;
    auto value = [&](NamingOp::NamingType type) {
        switch (type) {
        case NamingOp::D_OCCURENCE:
            return Filling(occurrence);
        case NamingOp::STATIC_NAME:
            return Filling(shownName);
        default:
            return Filling();
        }
    };
    return name(naming, INSTANCE_NAME, value, !shownName.contains(QLatin1Char('%')));
}

QString Naming::processLoop(Naming* naming, int number, const QString& loopId, int iteration)
{
    if (!naming) {
        const QString format = translated(BUILT_IN_LOOP_NAME);
        // Untranslated, the markers are filled in place unless the loop id
        // brings a marker of its own for the iteration.
        if (format == QLatin1String(BUILT_IN_LOOP_NAME.source) && !loopId.contains(QLatin1Char('%')))
            return QLatin1String("Loop") % loopId % QLatin1Char(':') % DecimalDigits(iteration).text();
        return format.arg(loopId).arg(iteration);
    }
    const QString empty = loopId.isNull() ? QString("") : QString();
    const QString& shownId = loopId.isNull() ? empty : loopId;
    auto value = [&](NamingOp::NamingType type) {
        switch (type) {
        case NamingOp::LOOP_ID:
            return Filling(shownId);
        case NamingOp::LOOP_REPEAT:
            return Filling(iteration);
        case NamingOp::LOOP_NUMBER:
            return Filling(number);
        default:
            return Filling();
        }
    };
    return name(naming, LOOP_NAME, value, !shownId.contains(QLatin1Char('%')));
}

// Callers must tell null from an empty naming: processInstance and processLoop answer null with
// the built-in name, but an empty naming with a null one.
Naming* _TCFFromResources_Naming(QAResList* list, const char* key)
{
    Naming* naming = new Naming;
    QARes* first = list ? list->first() : nullptr;
    if (!first || !first->toResString())
        return naming;
    naming->setFormat(first->toResString()->value());
    // Starts at the format again, because process skips the first operation; without it the first
    // real filling would be lost. The list "%1_%2", STATIC_NAME, D_OCCURENCE names occurrence 3 of
    // Foo "Foo_3".
    for (QARes* element = first; element; element = element->next()) {
        if (QAResString* text = element->toResString()) {
            naming->addOp(new NamingOp(text->value()));
            continue;
        }
        QAResIdentifier* identifier = element->toResIdentifier();
        if (!identifier) {
            reportAt(QCoreApplication::translate("Load TCF", "unhandled resource type (%1) into %2 list",
                         "%1 is a number, %2 a string")
                         .arg(int(element->type()))
                         .arg(QString::fromLatin1(key)),
                element);
            // Also frees the operations added so far, so a failed read leaves nothing to the
            // caller.
            delete naming;
            return nullptr;
        }
        const OpName* match = nullptr;
        for (const OpName& name : OP_NAMES) {
            if (std::strcmp(name.identifier, identifier->value()) == 0)
                match = &name;
        }
        if (!match) {
            reportAt(QCoreApplication::translate(
                         "Load TCF", "unknown identifier into %1 list", "%1 is a list name")
                         .arg(QString::fromLatin1(key)),
                element);
            delete naming;
            return nullptr;
        }
        naming->addOp(new NamingOp(match->type));
    }
    return naming;
}
