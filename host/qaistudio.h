// The studio's interfaces a plug-in calls: the studio itself, its output view and the node provider.
#ifndef WCET_HOST_QAISTUDIO_H
#define WCET_HOST_QAISTUDIO_H

#include "qcomponent.h"

#include <QString>
#include <QStringList>

class QANode;

/// Identifier of the studio interface (`QAIStudio`).
inline constexpr QUuid IID_QAIStudio(
    0xcedeb1c6, 0xd23b, 0x431d, 0xa0, 0x38, 0x12, 0x75, 0xcd, 0x05, 0x69, 0x13);
/// Identifier of the node provider component (`QAINodeProvider`).
inline constexpr QUuid IID_QAINodeProvider(
    0x40b3f9a8, 0xa24e, 0x47fc, 0x9a, 0xae, 0x6b, 0xa6, 0x80, 0x93, 0x2e, 0x38);

/// The studio's output view: each call shows the user one line.
class QAIOutputView {
public:
    virtual ~QAIOutputView() = default;
    /// Shows `line` as ordinary output.
    virtual void appendOutput(const QString& line) = 0;
    /// Shows `line` as error output.
    virtual void appendError(const QString& line) = 0;
};

/// The studio as its plug-ins see it. The studio lives as long as the host,
/// longer than any plug-in object.
class QAIStudio : public QUnknownInterface {
public:
    /// Finds the component called `name` and asks it for the interface `id`:
    /// stores that interface in `*iface` with a reference for the caller, or
    /// null when there is no such component or it lacks the interface.
    virtual QRESULT queryComponent(const QString& name, const QUuid& id, QUnknownInterface** iface) = 0;
    /// Names of the components that offer the interface `id`; empty when none does.
    virtual QStringList componentNames(const QUuid& id) = 0;
    /// The output view; null when the studio shows no output.
    virtual QAIOutputView* outputView() = 0;
    /// Folder of the plug-ins' icon files.
    virtual QString iconDirectory() = 0;
    /// Folder of the studio's scripts.
    virtual QString scriptDirectory() = 0;
    /// Program and leading arguments that run a Perl script; the script's
    /// path and arguments follow them.
    virtual QStringList interpreterCommand() = 0;
};

/// What a node provider hands out: the item the user works on, which may
/// stand for a node of the studio's tree.
class QANodeItem {
public:
    /// An item for `node` (null: the item stands for no node). Does not own it.
    explicit QANodeItem(QANode* node = nullptr)
        : node_(node)
    {
    }
    virtual ~QANodeItem() = default;
    /// The node the item stands for, or null.
    virtual QANode* node() const { return node_; }

private:
    QANode* node_;
};

/// The component that knows the studio's current node (found by the
/// identifier IID_QAINodeProvider).
class QAINodeProvider : public QUnknownInterface {
public:
    /// The current item, or null when there is none. The provider keeps it.
    virtual QANodeItem* item() = 0;
};

#endif
