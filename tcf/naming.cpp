// Naming formats: reading them from resource lists and filling them.
#include "naming.h"

#include "error.h"
#include "qares.h"

#include <QCoreApplication>

#include <cstring>

namespace {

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

// Applies the operations after the first (the format itself) in order;
// `value` gives an operation's filling, or a null string to skip it.
template <class F> QString process(const Naming* naming, F value)
{
    QString result = naming->format();
    const List<NamingOp*>& ops = naming->ops();
    // An empty list has no head to step from, so the format comes back unfilled.
    if (!ops.head)
        return result;
    // The list is circular: the walk ends on coming back to head, and with a single operation the
    // body never runs.
    for (List<NamingOp*>::Node* node = ops.head->next; node != ops.head; node = node->next) {
        const NamingOp* op = node->value;
        if (op->type() == NamingOp::LITERAL) {
            result = fill(result, op->text());
            continue;
        }
        QString filling = value(op->type());
        // Null and empty differ here: an empty filling uses up the lowest marker, a null one
        // leaves it for the next operation. With "%1" and the operations LOOP_ID, STATIC_NAME, an
        // instance gets its static name in %1.
        if (!filling.isNull())
            result = fill(result, filling);
    }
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

void Naming::setFormat(const QString& format) { format_ = format; }

void Naming::addOp(NamingOp* op)
{
    if (op)
        ops_.append(op);
}

QString Naming::processInstance(Naming* naming, int occurrence, const QString& staticName)
{
    if (!naming) {
        // The class name goes in last, so a percent sign in it is not taken for a marker.
        return QCoreApplication::translate("Naming", "obj%1:%2",
            "%1 is an occurence number, %2 a class name; result is displayed in trace viewer")
            .arg(occurrence)
            .arg(staticName);
    }
    return process(naming, [&](NamingOp::NamingType type) {
        switch (type) {
        case NamingOp::D_OCCURENCE:
            return QString::number(occurrence);
        case NamingOp::STATIC_NAME:
            // A null static name still fills its marker.
            return staticName.isNull() ? QString("") : staticName;
        default:
            return QString();
        }
    });
}

QString Naming::processLoop(Naming* naming, int number, const QString& loopId, int iteration)
{
    // The built-in name leaves `number` out: loop id 3.2.8 and iteration 4 give "Loop3.2.8:4" when
    // untranslated.
    if (!naming) {
        return QCoreApplication::translate("Naming", "Loop%1:%2",
            "%1 is a loop id (ie 3.2.8), %2 the number of iteration; this string is displayed a the loop "
            "name")
            .arg(loopId)
            .arg(iteration);
    }
    return process(naming, [&](NamingOp::NamingType type) {
        switch (type) {
        case NamingOp::LOOP_ID:
            return loopId.isNull() ? QString("") : loopId;
        case NamingOp::LOOP_REPEAT:
            return QString::number(iteration);
        case NamingOp::LOOP_NUMBER:
            return QString::number(number);
        default:
            return QString();
        }
    });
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
