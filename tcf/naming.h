// Naming formats: how instances and loops of a trace get their displayed names.
#ifndef WCET_TCF_NAMING_H
#define WCET_TCF_NAMING_H

#include "list.h"

#include <QString>

#include <memory>

class QAResList;

/// One operation of a naming: what fills one place marker of the format.
class NamingOp {
public:
    /// What an operation fills its marker with. LITERAL serves instances and
    /// loops; D_OCCURENCE and STATIC_NAME only instances; LOOP_ID,
    /// LOOP_REPEAT and LOOP_NUMBER only loops.
    enum NamingType {
        LITERAL = 0, ///< the operation's text
        D_OCCURENCE = 1, ///< the instance's occurrence number
        STATIC_NAME = 2, ///< the instance's static name
        LOOP_ID = 3, ///< the loop id text, such as 3.2.8
        LOOP_REPEAT = 4, ///< the loop's iteration number
        LOOP_NUMBER = 5 ///< the running number of the loop
    };

    /// An operation of the given type with a null text.
    explicit NamingOp(NamingOp::NamingType type);
    /// A LITERAL operation with the given text.
    explicit NamingOp(const QString& text);

    NamingOp::NamingType type() const { return type_; }
    /// The text of a LITERAL; null for the other types.
    QString text() const { return text_; }

private:
    NamingType type_;
    QString text_;
};

/// The built-in instance naming, "obj<occurrence>:<static name>" (context
/// "Naming"), as the translators give it when it is made. A reader names the
/// instances of a trace without a naming of their own with one it takes once,
/// instead of asking the translators once per instance.
class BuiltInInstanceNaming {
public:
    /// Asks the translators.
    BuiltInInstanceNaming();
    /// The name of an instance, as `Naming::processInstance` with a null
    /// naming gives it when the translators give what they gave here.
    QString name(int occurrence, const QString& staticName) const;

private:
    QString format_;
    bool untranslated_;
};

/// A naming format: a format text with numbered place markers (%1, %2, ...)
/// and the operations that fill them. A naming read from resources holds one
/// operation per element of its list, the first being the LITERAL made of
/// the format text itself, so the operations that fill markers are the
/// second and later ones. A naming owns its operations; it is itself owned by
/// the instance type or configuration that holds it.
class Naming {
public:
    /// A naming with no operations and a null format.
    Naming();
    /// Deletes every operation.
    ~Naming();
    Naming(const Naming&) = delete;
    Naming& operator=(const Naming&) = delete;

    QString format() const { return format_; }
    void setFormat(const QString& format);
    /// Appends `op` to the operations and takes ownership of it; null is ignored.
    void addOp(NamingOp* op);
    /// The operations in order.
    const List<NamingOp*>& ops() const { return ops_; }

    /// The name of an instance. A null naming gives the built-in
    /// "obj<occurrence>:<static name>" (translated, context "Naming"): as
    /// `builtIn` gives it when given, else as the translators give it now.
    /// Otherwise the format filled, marker by marker from the lowest number,
    /// by the operations from the second on: LITERAL with its text,
    /// D_OCCURENCE with `occurrence`, STATIC_NAME with `staticName`; loop
    /// operations are skipped and fill nothing. A null format gives a null
    /// name.
    static QString processInstance(Naming* naming, int occurrence, const QString& staticName,
        const BuiltInInstanceNaming* builtIn = nullptr);

    /// The name of a loop. A null naming gives the built-in
    /// "Loop<loop id>:<iteration>" (translated, context "Naming"). Otherwise
    /// as processInstance, with LOOP_ID filling `loopId`, LOOP_REPEAT
    /// `iteration` and LOOP_NUMBER `number`; instance operations are skipped.
    static QString processLoop(Naming* naming, int number, const QString& loopId, int iteration);

    /// What a name is made for, which decides the operations that fill.
    enum Purpose { INSTANCE_NAME = 0, LOOP_NAME = 1 };
    /// The names of one purpose cut at their fillings (see naming.cpp).
    struct Plan;
    /// The plan for `purpose`, worked out at its first use.
    const Plan& plan(Purpose purpose) const;

private:
    List<NamingOp*> ops_;
    QString format_;
    void forgetPlans() const;

    // The plans by purpose; dropped whenever the naming changes.
    mutable std::unique_ptr<Plan> plans_[2];
};

/// Reads a naming from a resource list; `key` is the list's key, used only in
/// reports ("tcf.instance_type.naming" or "tcf.loop_naming"). A null list, an
/// empty list or one whose first element is not a string gives an empty
/// naming (null format, no operations) without a report. Otherwise the first
/// element is the format and every element, from the first, becomes one
/// operation: a string a LITERAL, one of the identifiers D_OCCURENCE,
/// STATIC_NAME, LOOP_ID, LOOP_REPEAT, LOOP_NUMBER an operation of that type.
/// An unknown identifier ("unknown identifier into %1 list") or an element
/// of another kind ("unhandled resource type (%1) into %2 list") is reported
/// through Error::error at that element (context "Load TCF") and gives null.
/// The caller owns the result.
Naming* _TCFFromResources_Naming(QAResList* list, const char* key);

#endif
