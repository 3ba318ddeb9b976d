// The configuration loader: every "tcf" group of a resource tree becomes a TCF.
#include "tcfloader.h"

#include "error.h"
#include "naming.h"
#include "qares.h"
#include "style.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstring>
#include <memory>

namespace {

// Indexes of _expected_type_name.
enum Kind {
    A_STRING = 0,
    A_DEFINED_STRING = 1,
    A_GROUP = 2,
    AN_INTEGER = 3,
    A_DEFINED_INTEGER = 4,
    A_LIST = 5,
    A_RGB_VALUE = 6,
    AN_IDENTIFIER_LIST = 7,
    AN_IDENTIFIER_OR_LIST = 8,
    AN_IDENTIFIER = 9,
    A_DEFINED_IDENTIFIER = 10,
    A_BOOLEAN = 11
};

const char* const _expected_type_name[] = {
    QT_TRANSLATE_NOOP("Resource Type", "a string"),
    QT_TRANSLATE_NOOP("Resource Type", "a defined string"),
    QT_TRANSLATE_NOOP("Resource Type", "a group"),
    QT_TRANSLATE_NOOP("Resource Type", "an integer"),
    QT_TRANSLATE_NOOP("Resource Type", "a defined integer"),
    QT_TRANSLATE_NOOP("Resource Type", "a list"),
    QT_TRANSLATE_NOOP("Resource Type", "a rgb value"),
    QT_TRANSLATE_NOOP("Resource Type", "an identifier list"),
    QT_TRANSLATE_NOOP("Resource Type", "an identifier or an identifier list"),
    QT_TRANSLATE_NOOP("Resource Type", "an identifier"),
    QT_TRANSLATE_NOOP("Resource Type", "a defined identifier"),
    QT_TRANSLATE_NOOP("Resource Type", "a boolean"),
};

// The longest identification a definition block can be selected by.
const int MAX_ID_LENGTH = 9;

// ---- Reporting ----

void reportAt(const QString& message, const QARes* node)
{
    Error::error(message, node->srcFileName(), node->line(), node->column());
}

void _errorTagMustBe(const char* key, int kind, QARes* node)
{
    QString word = QCoreApplication::translate("Resource Type", _expected_type_name[kind]);
    reportAt(QCoreApplication::translate("Load TCF", "%1 must be %2", "%1 is a tag name, %2 a Resource Type")
                 .arg(QString::fromLatin1(key), word),
        node);
}

void _errorAlreadyDefined(const char* key, const QString& value, QARes* node)
{
    reportAt(QCoreApplication::translate(
                 "Load TCF", "%1 \"%2\" already defined.", "%1 is a tag name, %2 the value")
                 .arg(QString::fromLatin1(key), value),
        node);
}

// A message without place markers (`text` is marked for translation where it is written).
void errorFixed(const char* text, QARes* node)
{
    reportAt(QCoreApplication::translate("Load TCF", text), node);
}

// ---- Finding keys ----

// The first child of `group` tagged `tag`; later ones with the same tag are ignored.
QARes* child(QAResGroup* group, const char* tag)
{
    return group->first() ? group->first()->search(tag, '.') : nullptr;
}

// Calls `f` for every node tagged `tag` among `first` and its following siblings, in order.
template <class F> void forEachTagged(QARes* first, const char* tag, F f)
{
    for (QARes* node = first ? first->search(tag, '.') : nullptr; node;
         node = node->next() ? node->next()->search(tag, '.') : nullptr)
        f(node);
}

// Looks up an optional key of one kind. `*value` is the node as that kind, or
// null when the key is absent; false after reporting a node of another kind.
template <class R>
bool optional(QAResGroup* group, const char* tag, R* (QARes::*as)(), const char* key, int kind, R** value)
{
    QARes* node = child(group, tag);
    *value = node ? (node->*as)() : nullptr;
    if (node && !*value) {
        _errorTagMustBe(key, kind, node);
        return false;
    }
    return true;
}

// As `optional`, handing a present node to `set`.
template <class R, class F>
bool applyOptional(QAResGroup* group, const char* tag, R* (QARes::*as)(), const char* key, int kind, F set)
{
    R* value;
    if (!optional(group, tag, as, key, kind, &value))
        return false;
    if (value)
        set(value);
    return true;
}

// As `optional`, for a required key: its absence is reported at `group` with `missingKind`.
template <class R>
bool required(QAResGroup* group, const char* tag, R* (QARes::*as)(), const char* key, int missingKind,
    int kind, R** value)
{
    if (!optional(group, tag, as, key, kind, value))
        return false;
    if (!*value) {
        _errorTagMustBe(key, missingKind, group);
        return false;
    }
    return true;
}

// The group a repeatable unit must be, or null after reporting `key` must be "a group".
QAResGroup* unitGroup(QARes* node, const char* key)
{
    QAResGroup* group = node->toResGroup();
    if (!group)
        _errorTagMustBe(key, A_GROUP, node);
    return group;
}

// Reads FLAT or NESTED. Both outputs start false; a null node defines
// nothing and succeeds; any other value fails.
bool _fromResources_control_flow(QARes* node, bool* nested, bool* defined)
{
    *nested = false;
    *defined = false;
    if (!node)
        return true;
    QAResIdentifier* identifier = node->toResIdentifier();
    if (!identifier)
        return false;
    if (std::strcmp(identifier->value(), "FLAT") == 0) {
        *defined = true;
        return true;
    }
    if (std::strcmp(identifier->value(), "NESTED") == 0) {
        *nested = true;
        *defined = true;
        return true;
    }
    return false;
}

// ---- Configuration keys ----

// Steps 3 to 7 of one configuration: any error drops the configuration.
bool readConfigurationKeys(QAResGroup* group, TCF* tcf)
{
    QAResInt* idLength;
    if (!optional(group, "id_length", &QARes::toResInt, "tcf.id_length", AN_INTEGER, &idLength))
        return false;
    if (idLength) {
        // A block is selected by an "SF" record, which carries at most nine
        // identifiers; every block allocates its identification up front.
        if (idLength->value() < 0 || idLength->value() > MAX_ID_LENGTH) {
            reportAt(QCoreApplication::translate("Load TCF", "%1 must be between %2 and %3",
                         "%1 is a tag name, %2 and %3 the smallest and the largest value allowed")
                         .arg(QStringLiteral("tcf.id_length"))
                         .arg(0)
                         .arg(MAX_ID_LENGTH),
                idLength);
            return false;
        }
        tcf->setIdLength(idLength->value());
    }

    bool nested, defined;
    QARes* controlFlow = child(group, "control_flow");
    if (!_fromResources_control_flow(controlFlow, &nested, &defined)) {
        errorFixed(QT_TRANSLATE_NOOP("Load TCF", "tcf.control_flow must be FLAT or NESTED identifier."),
            controlFlow);
        return false;
    }
    tcf->setNestedControlFlow(nested);

    return applyOptional(group, "comment", &QARes::toResString, "tcf.comment", A_STRING,
               [tcf](QAResString* comment) { tcf->setComment(comment->value()); })
        && applyOptional(group, "public_name", &QARes::toResString, "tcf.public_name", A_STRING,
            [tcf](QAResString* publicName) { tcf->setPublicName(publicName->value()); })
        && applyOptional(group, "display_world_actor", &QARes::toResBoolean, "tcf.display_world_actor",
            A_BOOLEAN, [tcf](QAResBoolean* display) { tcf->setDisplayWorldActor(display->value()); })
        && applyOptional(
            group, "loop_naming", &QARes::toResList, "tcf.loop_naming", A_LIST, [tcf](QAResList* naming) {
                tcf->setLoopNaming(_TCFFromResources_Naming(naming, "tcf.loop_naming"));
            });
}

// ---- Styles ----

// The "text" group of a style; false after the first error.
bool readStyleText(QAResGroup* text, Style* style)
{
    if (!applyOptional(text, "color", &QARes::toResRGB, "tcf.style.text.color", A_RGB_VALUE,
            [style](QAResRGB* color) { style->setTextColor(color->value()); })
        || !applyOptional(text, "font", &QARes::toResString, "tcf.style.text.font", A_STRING,
            [style](QAResString* font) { style->setFontName(font->value()); })
        || !applyOptional(text, "size", &QARes::toResInt, "tcf.style.text.size", AN_INTEGER,
            [style](QAResInt* size) { style->setFontSize(size->value()); }))
        return false;

    QARes* fontStyle = child(text, "style");
    if (!fontStyle)
        return true;
    if (QAResIdentifier* identifier = fontStyle->toResIdentifier()) {
        style->setFontStyle(Style::toFont(identifier->value()));
        return true;
    }
    QAResList* list = fontStyle->toResList();
    if (!list) {
        _errorTagMustBe("tcf.style.text.style", AN_IDENTIFIER_OR_LIST, fontStyle);
        return false;
    }
    if (!list->isListOf(QARes::IDENTIFIER)) {
        _errorTagMustBe("tcf.style.text.style", AN_IDENTIFIER_LIST, list);
        return false;
    }
    for (QARes* element = list->first(); element; element = element->next())
        style->composeFontStyle(Style::toFont(element->toResIdentifier()->value()));
    return true;
}

// The "background" and "line" groups of a style; false after the first error.
bool readStyleBackgroundAndLine(QAResGroup* group, Style* style)
{
    QAResGroup *background, *line;
    if (!optional(group, "background", &QARes::toResGroup, "tcf.style.background", A_GROUP, &background)
        || (background
            && !applyOptional(background, "color", &QARes::toResRGB, "tcf.style.background.color",
                A_RGB_VALUE, [style](QAResRGB* color) { style->setBackColor(color->value()); }))
        || !optional(group, "line", &QARes::toResGroup, "tcf.style.line", A_GROUP, &line))
        return false;
    if (!line)
        return true;
    return applyOptional(line, "color", &QARes::toResRGB, "tcf.style.line.color", A_RGB_VALUE,
               [style](QAResRGB* color) { style->setLineColor(color->value()); })
        && applyOptional(line, "style", &QARes::toResIdentifier, "tcf.style.line.style", AN_IDENTIFIER,
            [style](QAResIdentifier* lineStyle) { style->setLineStyle(Style::toLine(lineStyle->value())); })
        && applyOptional(line, "arrow", &QARes::toResIdentifier, "tcf.style.line.arrow", AN_IDENTIFIER,
            [style](QAResIdentifier* arrow) { style->setArrowStyle(Style::toArrow(arrow->value())); });
}

// One "style" unit; null (and nothing left behind) after its first error.
Style* readStyle(QARes* node, TCF* tcf, TCFStyleFactory factory)
{
    QAResGroup* group = unitGroup(node, "tcf.style");
    QAResString* name;
    QAResInt* id;
    if (!group
        || !required(group, "name", &QARes::toResString, "tcf.style.name", A_DEFINED_STRING, A_STRING, &name)
        || !required(group, "id", &QARes::toResInt, "tcf.style.id", A_DEFINED_INTEGER, AN_INTEGER, &id))
        return nullptr;
    if (tcf->style(id->value())) {
        _errorAlreadyDefined("tcf.style.id", QString::number(id->value()), id);
        return nullptr;
    }
    std::unique_ptr<Style> style(
        factory ? factory(name->value(), id->value()) : new Style(name->value(), id->value()));
    if (!style)
        return nullptr;
    QAResGroup* text;
    if (!optional(group, "text", &QARes::toResGroup, "tcf.style.text", A_GROUP, &text)
        || (text && !readStyleText(text, style.get())) || !readStyleBackgroundAndLine(group, style.get()))
        return nullptr;
    return style.release();
}

void _TCFFromResources_Style(QAResGroup* group, TCF* tcf, TCFStyleFactory factory)
{
    forEachTagged(group->first(), "style", [&](QARes* node) {
        Style* style = readStyle(node, tcf, factory);
        // A factory may hand back another id than asked for; a taken one is dropped.
        if (style && !tcf->addStyle(style))
            delete style;
    });
}

// ---- Default styles ----

struct DefaultEntry {
    const char* group; // the sub-group of "default_style" holding the entry, or null
    const char* tag;
    TCF::Object object;
    const char* key;
};

// In reading order; entries of one sub-group are adjacent.
const DefaultEntry DEFAULT_ENTRIES[] = {
    { "instance", "title", TCF::INSTANCE_TITLE, "tcf.default_style.instance.title" },
    { "instance", "activated", TCF::INSTANCE_ACTIVATED, "tcf.default_style.instance.activated" },
    { "instance", "desactivated", TCF::INSTANCE_DESACTIVATED, "tcf.default_style.instance.desactivated" },
    { "instance", "delete", TCF::INSTANCE_DELETE, "tcf.default_style.instance.delete" },
    { "instance", "note", TCF::INSTANCE_NOTE, "tcf.default_style.instance.note" },
    { "message", "body", TCF::MESSAGE_BODY, "tcf.default_style.message.body" },
    { "message", "return", TCF::MESSAGE_RETURN, "tcf.default_style.message.return" },
    { "message", "note", TCF::MESSAGE_NOTE, "tcf.default_style.message.note" },
    { nullptr, "synchronisation", TCF::SYNCHRONISATION, "tcf.default_style.synchronisation" },
    { nullptr, "action", TCF::ACTION, "tcf.default_style.action" },
    { nullptr, "world", TCF::WORLD, "tcf.default_style.world" },
    { nullptr, "time", TCF::TIME, "tcf.default_style.time" },
    { "loop", "start", TCF::LOOP_START, "tcf.default_style.loop.start" },
    { "loop", "end", TCF::LOOP_END, "tcf.default_style.loop.end" },
};

// One default-style entry; an error leaves the slot as it was.
void _setDefaultStyle(QARes* node, TCF::Object object, TCF* tcf, const char* key)
{
    if (!node)
        return;
    QAResInt* number = node->toResInt();
    if (!number) {
        _errorTagMustBe(key, AN_INTEGER, node);
        return;
    }
    Style* style = tcf->style(number->value());
    if (!style) {
        reportAt(QCoreApplication::translate(
                     "Load TCF", "undefined style %1 for %2", "%1 is a style number, %2 a string")
                     .arg(number->value())
                     .arg(QString::fromLatin1(key)),
            node);
        return;
    }
    tcf->setDefaultStyle(object, style);
}

void _TCFFromResources_DefaultStyle(QAResGroup* group, TCF* tcf)
{
    QAResGroup* defaults;
    if (!optional(group, "default_style", &QARes::toResGroup, "tcf.default_style", A_GROUP, &defaults)
        || !defaults)
        return;
    const char* currentGroup = nullptr;
    QAResGroup* holder = defaults; // where the current entries live; null when their sub-group is bad
    for (const DefaultEntry& entry : DEFAULT_ENTRIES) {
        if (entry.group != currentGroup) {
            currentGroup = entry.group;
            holder = defaults;
            if (entry.group) {
                QByteArray key = QByteArray("tcf.default_style.") + entry.group;
                optional(defaults, entry.group, &QARes::toResGroup, key.constData(), A_GROUP, &holder);
            }
        }
        if (holder)
            _setDefaultStyle(child(holder, entry.tag), entry.object, tcf, entry.key);
    }
}

// ---- Instance types ----

// One "instance_type" unit; null (and nothing left behind) after its first error.
InstanceType* readInstanceType(QARes* node, TCF* tcf)
{
    QAResGroup* group = unitGroup(node, "tcf.instance_type");
    QAResIdentifier* id;
    if (!group
        || !required(group, "id", &QARes::toResIdentifier, "tcf.instance_type.id", A_DEFINED_IDENTIFIER,
            AN_IDENTIFIER, &id))
        return nullptr;
    QString name = QString::fromUtf8(id->value());
    if (tcf->instanceType(name)) {
        _errorAlreadyDefined("tcf.instance_type", name, id);
        return nullptr;
    }
    std::unique_ptr<InstanceType> type(new InstanceType(tcf, name, QString(), nullptr));

    if (!applyOptional(group, "icon_tag", &QARes::toResString, "tcf.instance_type.icon_tag", A_STRING,
            [&type](QAResString* iconTag) { type->setIconTag(iconTag->value()); }))
        return nullptr;

    bool nested, defined;
    QARes* controlFlow = child(group, "control_flow");
    if (!_fromResources_control_flow(controlFlow, &nested, &defined)) {
        _errorTagMustBe("tcf.instance_type.control_flow", A_DEFINED_IDENTIFIER, controlFlow);
        return nullptr;
    }
    if (defined)
        type->setNestedControlFlow(nested);

    // Wrong kinds of "style" and "naming" are reported at the instance-type group.
    if (QARes* styleNode = child(group, "style")) {
        if (!styleNode->toResInt()) {
            _errorTagMustBe("tcf.instance_type.style", AN_INTEGER, group);
            return nullptr;
        }
        int number = styleNode->toResInt()->value();
        Style* style = tcf->style(number);
        if (!style) {
            reportAt(QCoreApplication::translate(
                         "Load TCF", "undefined style %1 for tcf.instance_type.style.\n", "%1 is a number")
                         .arg(number),
                styleNode);
            return nullptr;
        }
        type->setStyle(style);
    }
    if (QARes* namingNode = child(group, "naming")) {
        if (!namingNode->toResList()) {
            _errorTagMustBe("tcf.instance_type.naming", A_LIST, group);
            return nullptr;
        }
        type->setNaming(_TCFFromResources_Naming(namingNode->toResList(), "tcf.instance_type.naming"));
    }
    return type.release();
}

void _TCFFromResources_InstanceType(QAResGroup* group, TCF* tcf)
{
    forEachTagged(group->first(), "instance_type", [&](QARes* node) {
        InstanceType* type = readInstanceType(node, tcf);
        if (type)
            tcf->addInstanceType(type);
    });
}

// ---- Thread states and glyphs ----

// What thread states and glyphs share: a group with a required, unique
// integer "id" and a required string "name".
struct NumberedUnit {
    QAResGroup* group;
    int id;
    QString name;
};

// Reads the shared part of the unit `node` under `key` ("tcf.thread_state"
// or "tcf.glyph"); `taken` tells whether an id is already defined and
// `missingName` is the message for a missing name. False after a report.
template <class Taken>
bool readNumberedUnit(QARes* node, const char* key, Taken taken, const char* missingName, NumberedUnit* unit)
{
    QByteArray idKey = QByteArray(key) + ".id";
    QByteArray nameKey = QByteArray(key) + ".name";
    QAResInt* id;
    unit->group = unitGroup(node, key);
    if (!unit->group
        || !required(unit->group, "id", &QARes::toResInt, idKey.constData(), AN_INTEGER, AN_INTEGER, &id))
        return false;
    if (taken(id->value())) {
        _errorAlreadyDefined(key, QString::number(id->value()), id);
        return false;
    }
    unit->id = id->value();
    QAResString* name;
    if (!child(unit->group, "name")) {
        errorFixed(missingName, unit->group);
        return false;
    }
    if (!optional(unit->group, "name", &QARes::toResString, nameKey.constData(), A_STRING, &name))
        return false;
    unit->name = name->value();
    return true;
}

ThreadState* readThreadState(QARes* node, TCF* tcf)
{
    NumberedUnit unit;
    if (!readNumberedUnit(
            node, "tcf.thread_state", [tcf](int id) { return tcf->threadState(id) != nullptr; },
            QT_TRANSLATE_NOOP("Load TCF", "tcf.thread_state.name must defined."), &unit))
        return nullptr;
    QAResBoolean* active;
    if (!optional(unit.group, "is_active_state", &QARes::toResBoolean, "tcf.thread_state.is_active_state",
            A_BOOLEAN, &active))
        return nullptr;
    ThreadState* state = new ThreadState(tcf, unit.id);
    state->setName(unit.name);
    if (active)
        state->setActiveState(active->value());
    return state;
}

void _TCFFromResources_ThreadState(QAResGroup* group, TCF* tcf)
{
    forEachTagged(group->first(), "thread_state", [&](QARes* node) {
        if (ThreadState* state = readThreadState(node, tcf))
            tcf->addThreadState(state);
    });
}

// The glyph type of a "type" identifier; 0 for none of the three.
int glyphType(const char* identifier)
{
    static const char* const NAMES[] = { "UNEXPECTED_CALL", "VERIFICATION_POINT_FAILED", "UNEXPECTED_DATA" };
    for (int i = 0; i < 3; ++i) {
        if (std::strcmp(NAMES[i], identifier) == 0)
            return i + 1;
    }
    return Glyph::NO_TYPE;
}

Glyph* readGlyph(QARes* node, TCF* tcf)
{
    NumberedUnit unit;
    if (!readNumberedUnit(
            node, "tcf.glyph", [tcf](int id) { return tcf->glyph(id) != nullptr; },
            QT_TRANSLATE_NOOP("Load TCF", "tcf.glyph.name must defined."), &unit))
        return nullptr;
    QAResString* iconTag;
    QAResIdentifier* type;
    if (!optional(unit.group, "icon_tag", &QARes::toResString, "tcf.glyph.icon_tag", A_STRING, &iconTag)
        || !optional(unit.group, "type", &QARes::toResIdentifier, "tcf.glyph.type", AN_IDENTIFIER, &type))
        return nullptr;
    Glyph* glyph = new Glyph(tcf, unit.id);
    glyph->setName(unit.name);
    if (iconTag)
        glyph->setIconTag(iconTag->value());
    if (type)
        glyph->setType(glyphType(type->value()));
    return glyph;
}

void _TCFFromResources_Glyph(QAResGroup* group, TCF* tcf)
{
    forEachTagged(group->first(), "glyph", [&](QARes* node) {
        if (Glyph* glyph = readGlyph(node, tcf))
            tcf->addGlyph(glyph);
    });
}

// ---- One configuration ----

TCF* readConfiguration(QARes* node, TCFStyleFactory factory)
{
    QAResGroup* group = unitGroup(node, "tcf");
    QAResString* name;
    if (!group
        || !required(group, "name", &QARes::toResString, "tcf.name", A_DEFINED_STRING, A_STRING, &name))
        return nullptr;
    std::unique_ptr<TCF> tcf(new TCF(name->value(), 1));
    if (!readConfigurationKeys(group, tcf.get()))
        return nullptr;
    // Styles come first so that default styles and instance types may name any of them.
    _TCFFromResources_Style(group, tcf.get(), factory);
    _TCFFromResources_DefaultStyle(group, tcf.get());
    _TCFFromResources_InstanceType(group, tcf.get());
    _TCFFromResources_ThreadState(group, tcf.get());
    _TCFFromResources_Glyph(group, tcf.get());
    return tcf.release();
}

} // namespace

TCFList* readTCFFromResources(QARes* first, TCFStyleFactory factory)
{
    if (!first)
        return nullptr;
    TCFList* list = new TCFList;
    forEachTagged(first, "tcf", [&](QARes* node) {
        if (TCF* tcf = readConfiguration(node, factory))
            list->append(tcf);
    });
    return list;
}
