// The trace configuration model: ownership, default styles and lookups.
#include "tcf.h"

#include "naming.h"
#include "style.h"

namespace {

// Frees the objects but leaves the entries in place, so the list holds dangling pointers
// afterwards; call it only when the list is about to go too. T must be a complete type here, or
// its destructor would not run, hence the includes of naming.h and style.h.
template <class T> void deleteAll(const List<T*>& list)
{
    list.forEach([](T* value) { delete value; });
}

} // namespace

// The empty initialiser of default_styles_ nulls every slot; addStyle relies on this to recognise
// the first style.
TCF::TCF(const QString& name, int idLength)
    : name_(name)
    , id_length_(idLength)
    , nested_control_flow_(false)
    , default_styles_()
    , display_world_actor_(true)
    , loop_naming_(nullptr)
{
}

TCF::~TCF()
{
    // Styles go first although instance types and default slots still point at them. This works
    // because ~InstanceType deletes only its naming and never touches its style.
    deleteAll(styles_);
    deleteAll(instance_types_);
    deleteAll(thread_states_);
    deleteAll(glyphs_);
    delete loop_naming_;
}

QString TCF::publicName() const { return public_name_.isNull() ? name_ : public_name_; }

void TCF::setComment(const QString& comment) { comment_ = comment; }

void TCF::setPublicName(const QString& name) { public_name_ = name; }

void TCF::setIdLength(int length) { id_length_ = length; }

void TCF::setNestedControlFlow(bool nested) { nested_control_flow_ = nested; }

void TCF::setDisplayWorldActor(bool display) { display_world_actor_ = display; }

void TCF::setLoopNaming(Naming* naming)
{
    // Setting the current naming again must change nothing: going on would delete it and then
    // store the dead pointer.
    if (naming == loop_naming_)
        return;
    delete loop_naming_;
    loop_naming_ = naming;
}

bool TCF::addStyle(Style* style)
{
    // The parameter hides the lookup method of the same name, hence `this->`.
    if (!style || this->style(style->id()))
        return false;
    styles_.append(style);
    // The first style is everybody's default until the configuration says otherwise.
    if (!default_styles_[WORLD]) {
        // A null WORLD slot stands for all slots being unset, so a default put into another slot
        // before the first style is added gets overwritten here.
        for (Style*& slot : default_styles_)
            slot = style;
    }
    return true;
}

Style* TCF::style(int id) const
{
    auto node = styles_.findFirst([id](Style* s) { return s->id() == id; });
    return node ? node->value : nullptr;
}

Style* TCF::defaultStyle() const { return styles_.head ? styles_.head->value : nullptr; }

Style* TCF::defaultStyle(TCF::Object object) const
{
    // An enum variable can hold a value cast from any small integer, so the range is checked
    // before indexing.
    return object >= 0 && object < OBJECT_COUNT ? default_styles_[object] : nullptr;
}

void TCF::setDefaultStyle(TCF::Object object, Style* style)
{
    if (object < 0 || object >= OBJECT_COUNT)
        return;
    // With styles 5 and 7 added in that order, a null style stores style 5, whatever the slot held
    // before; with no styles it stores null.
    default_styles_[object] = style ? style : defaultStyle();
}

bool TCF::addInstanceType(InstanceType* type)
{
    // A type's name has no setter, so names found unique here stay unique.
    if (!type || instanceType(type->name()))
        return false;
    instance_types_.append(type);
    return true;
}

InstanceType* TCF::instanceType(const QString& name) const
{
    auto node = instance_types_.findFirst([&name](InstanceType* t) { return t->name() == name; });
    return node ? node->value : nullptr;
}

bool TCF::addGlyph(Glyph* glyph)
{
    if (!glyph || this->glyph(glyph->id()))
        return false;
    glyphs_.append(glyph);
    return true;
}

Glyph* TCF::glyph(int id) const
{
    auto node = glyphs_.findFirst([id](Glyph* g) { return g->id() == id; });
    return node ? node->value : nullptr;
}

bool TCF::addThreadState(ThreadState* state)
{
    if (!state || threadState(state->id()))
        return false;
    thread_states_.append(state);
    return true;
}

ThreadState* TCF::threadState(int id) const
{
    auto node = thread_states_.findFirst([id](ThreadState* s) { return s->id() == id; });
    return node ? node->value : nullptr;
}

InstanceType::InstanceType(TCF* tcf, const QString& name, const QString& iconTag, Style* style)
    : tcf_(tcf)
    , name_(name)
    , icon_tag_(iconTag)
    , style_(style)
    , naming_(nullptr)
    , own_nested_control_flow_(false)
    , has_own_control_flow_(false)
{
}

// The style is left alone, as the configuration owns it.
InstanceType::~InstanceType() { delete naming_; }

void InstanceType::setStyle(Style* style) { style_ = style; }

void InstanceType::setIconTag(const QString& iconTag) { icon_tag_ = iconTag; }

void InstanceType::setNaming(Naming* naming)
{
    if (naming == naming_)
        return;
    delete naming_;
    naming_ = naming;
}

void InstanceType::setNestedControlFlow(bool nested)
{
    // Passing false still counts as a choice: the type is then FLAT even in a NESTED
    // configuration. No setter returns it to following the configuration.
    own_nested_control_flow_ = nested;
    has_own_control_flow_ = true;
}

Glyph::Glyph(TCF* tcf, int id)
    : tcf_(tcf)
    , id_(id)
    , type_(NO_TYPE)
{
}

void Glyph::setName(const QString& name) { name_ = name; }

void Glyph::setIconTag(const QString& iconTag) { icon_tag_ = iconTag; }

void Glyph::setType(int type) { type_ = type; }

ThreadState::ThreadState(TCF* tcf, int id)
    : tcf_(tcf)
    , id_(id)
    , is_active_state_(false)
{
}

void ThreadState::setName(const QString& name) { name_ = name; }

void ThreadState::setActiveState(bool active) { is_active_state_ = active; }

TCFList::~TCFList()
{
    // Runs before the base list is destroyed, while its entries can still be walked.
    forEach([](TCF* tcf) { delete tcf; });
}

TCF* TCFList::search(const QString& name) const
{
    // Compares name(), not publicName(). Appending does not go through a duplicate check here, so
    // of two configurations with equal names the later one is never found.
    auto node = findFirst([&name](TCF* tcf) { return tcf->name() == name; });
    return node ? node->value : nullptr;
}
