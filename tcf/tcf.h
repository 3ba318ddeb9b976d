// The trace configuration model: configurations, instance types, glyphs and thread states.
#ifndef WCET_TCF_TCF_H
#define WCET_TCF_TCF_H

#include "list.h"

#include <QString>

class Style;
class Naming;
class InstanceType;
class Glyph;
class ThreadState;

/// A trace configuration: how the traces of one kind of target are read and
/// drawn. It fixes the length of definition-block identifications, flat or
/// nested control flow, the styles and the default style of each kind of
/// drawn object, the instance types, glyphs and thread states a trace may
/// name, and the naming of loops.
///
/// Ownership: a configuration owns everything it holds and deletes it with
/// itself: its styles (through Style's virtual destructor, so styles made by
/// a host factory are destroyed as what they are), instance types, glyphs,
/// thread states and loop naming. An `add...` operation that returns false
/// takes nothing: the caller still owns the argument. Trace objects and
/// definition blocks only point into a configuration, which must outlive them.
/// Lookups walk their list from the oldest entry and return the first match.
class TCF {
public:
    /// The kinds of drawn objects that have a default style; the index of
    /// the default-style slots.
    enum Object {
        WORLD = 0,
        INSTANCE_TITLE = 1,
        INSTANCE_ACTIVATED = 2,
        INSTANCE_DESACTIVATED = 3,
        INSTANCE_DELETE = 4,
        INSTANCE_NOTE = 5,
        MESSAGE_BODY = 6,
        MESSAGE_RETURN = 7,
        MESSAGE_NOTE = 8,
        SYNCHRONISATION = 9,
        ACTION = 10,
        LOOP_START = 11,
        LOOP_END = 12,
        TIME = 13
    };
    /// The number of default-style slots.
    static const int OBJECT_COUNT = 14;

    /// A configuration with the given name and id length: FLAT control flow,
    /// null comment and public name, world actor displayed, no styles, types,
    /// glyphs, thread states or loop naming, every default slot null.
    TCF(const QString& name, int idLength);
    ~TCF();
    TCF(const TCF&) = delete;
    TCF& operator=(const TCF&) = delete;

    QString name() const { return name_; }
    /// The public name when it is not null, else the name.
    QString publicName() const;
    QString comment() const { return comment_; }
    /// The count of numbers in a definition-block identification.
    int idLength() const { return id_length_; }
    /// True for NESTED control flow, false for FLAT.
    bool nestedControlFlow() const { return nested_control_flow_; }
    /// Whether the world actor is shown (true unless the configuration says otherwise).
    bool displayWorldActor() const { return display_world_actor_; }
    /// The naming of loops; null means the built-in loop name.
    Naming* loopNaming() const { return loop_naming_; }

    void setComment(const QString& comment);
    void setPublicName(const QString& name);
    void setIdLength(int length);
    void setNestedControlFlow(bool nested);
    void setDisplayWorldActor(bool display);
    /// Makes `naming` (may be null) the loop naming and takes ownership of
    /// it; the former loop naming is deleted.
    void setLoopNaming(Naming* naming);

    /// Appends `style` and takes ownership; false, taking nothing, when it is
    /// null or a style with the same id is present. When the WORLD slot is
    /// still null, all fourteen default slots are set to this style.
    bool addStyle(Style* style);
    /// The style with that id, or null.
    Style* style(int id) const;
    /// The first style added, or null when there is none.
    Style* defaultStyle() const;
    /// The default style of `object`; null for a value outside 0 to 13.
    Style* defaultStyle(TCF::Object object) const;
    /// Sets the default style of `object`; a null style stores defaultStyle()
    /// instead. Nothing happens for a value outside 0 to 13. The style is not
    /// taken: it should be one of the configuration's styles.
    void setDefaultStyle(TCF::Object object, Style* style);

    /// Appends `type` and takes ownership; false, taking nothing, for null or
    /// when a type of the same name is present.
    bool addInstanceType(InstanceType* type);
    /// The instance type of that name (exact, case-sensitive), or null.
    InstanceType* instanceType(const QString& name) const;
    /// Appends `glyph` and takes ownership; false, taking nothing, for null or
    /// when a glyph of the same id is present.
    bool addGlyph(Glyph* glyph);
    /// The glyph of that id, or null.
    Glyph* glyph(int id) const;
    /// Appends `state` and takes ownership; false, taking nothing, for null or
    /// when a thread state of the same id is present.
    bool addThreadState(ThreadState* state);
    /// The thread state of that id, or null.
    ThreadState* threadState(int id) const;

    /// The styles, instance types, thread states and glyphs in insertion order.
    const List<Style*>& styles() const { return styles_; }
    const List<InstanceType*>& instanceTypes() const { return instance_types_; }
    const List<ThreadState*>& threadStates() const { return thread_states_; }
    const List<Glyph*>& glyphs() const { return glyphs_; }

private:
    QString name_;
    QString public_name_;
    QString comment_;
    int id_length_;
    bool nested_control_flow_;
    Style* default_styles_[OBJECT_COUNT];
    List<Style*> styles_;
    List<InstanceType*> instance_types_;
    List<ThreadState*> thread_states_;
    List<Glyph*> glyphs_;
    bool display_world_actor_;
    Naming* loop_naming_;
};

/// A kind of instance a trace may name: its icon, style, naming and
/// optionally a control flow of its own. Owns its naming; points back to its
/// configuration without owning it.
class InstanceType {
public:
    /// A type of configuration `tcf` with the given name, icon tag and style
    /// (may be null); no naming and no control flow of its own.
    InstanceType(TCF* tcf, const QString& name, const QString& iconTag, Style* style);
    /// Deletes the naming.
    ~InstanceType();
    InstanceType(const InstanceType&) = delete;
    InstanceType& operator=(const InstanceType&) = delete;

    TCF* tcf() const { return tcf_; }
    QString name() const { return name_; }
    QString iconTag() const { return icon_tag_; }
    /// The type's style, or null.
    Style* style() const { return style_; }
    /// The naming of instances of this type; null means the built-in name.
    Naming* naming() const { return naming_; }
    /// The type's own control flow when it has one, else its configuration's
    /// (false when it has no configuration).
    bool nestedControlFlow() const
    {
        return has_own_control_flow_ ? own_nested_control_flow_ : tcf_ && tcf_->nestedControlFlow();
    }
    /// True when the type has a control flow of its own.
    bool hasOwnControlFlow() const { return has_own_control_flow_; }

    void setStyle(Style* style);
    void setIconTag(const QString& iconTag);
    /// Makes `naming` (may be null) the type's naming and takes ownership of
    /// it; the former naming is deleted.
    void setNaming(Naming* naming);
    /// Gives the type a control flow of its own: NESTED when `nested`, else FLAT.
    void setNestedControlFlow(bool nested);

private:
    TCF* tcf_;
    QString name_;
    QString icon_tag_;
    Style* style_;
    Naming* naming_;
    bool own_nested_control_flow_;
    bool has_own_control_flow_;
};

/// A kind of glyph a trace may draw, by id.
class Glyph {
public:
    /// The glyph types; 0 stands for none of the three.
    enum Type { NO_TYPE = 0, UNEXPECTED_CALL = 1, VERIFICATION_POINT_FAILED = 2, UNEXPECTED_DATA = 3 };

    /// A glyph of configuration `tcf` with the given id, null name and icon tag, type 0.
    Glyph(TCF* tcf, int id);

    TCF* tcf() const { return tcf_; }
    QString name() const { return name_; }
    int id() const { return id_; }
    QString iconTag() const { return icon_tag_; }
    /// One of Glyph::Type.
    int type() const { return type_; }

    void setName(const QString& name);
    void setIconTag(const QString& iconTag);
    void setType(int type);

private:
    TCF* tcf_;
    QString name_;
    int id_;
    QString icon_tag_;
    int type_;
};

/// A state a thread of the traced program can be in, by id.
class ThreadState {
public:
    /// A state of configuration `tcf` with the given id, a null name, not active.
    ThreadState(TCF* tcf, int id);

    TCF* tcf() const { return tcf_; }
    QString name() const { return name_; }
    int id() const { return id_; }
    /// Whether a thread in this state is running.
    bool isActiveState() const { return is_active_state_; }

    void setName(const QString& name);
    void setActiveState(bool active);

private:
    TCF* tcf_;
    QString name_;
    int id_;
    bool is_active_state_;
};

/// The configurations a reader may choose from, in load order.
///
/// Ownership: the list owns its configurations and deletes them when it is
/// destroyed, so `delete list` frees everything readTCFFromResources
/// returned. Append only configurations allocated with `new` and held by no
/// other list; to keep a configuration beyond the list, unlink it first.
class TCFList : public List<TCF*> {
public:
    TCFList() = default;
    /// Deletes every configuration of the list.
    ~TCFList();

    /// The first configuration, in list order, whose name equals `name`
    /// exactly; null when none does.
    TCF* search(const QString& name) const;
};

#endif
