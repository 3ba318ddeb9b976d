// Nodes of the studio's tree and the configuration a node carries.
#ifndef WCET_HOST_QASTNODE_H
#define WCET_HOST_QASTNODE_H

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

/// A set of named settings.
class QAConfiguration {
public:
    virtual ~QAConfiguration() = default;
    /// The value stored under `key`; an invalid value when the key is not set
    /// (which reads as empty text through toString() and 0 through toInt()).
    virtual QVariant setting(const QString& key) const;
    /// Stores `value` under `key`, replacing an earlier value.
    void setSetting(const QString& key, const QVariant& value);

private:
    QHash<QString, QVariant> settings_;
};

/// A node of the studio's tree. Its name may be a null string (a node that
/// was never named) or empty; the two differ.
class QANode : public QObject {
    Q_OBJECT
public:
    explicit QANode(const QString& name = QString(), QObject* parent = nullptr);
    /// The node's name as set, null included.
    virtual QString nodeName() const;
    void setNodeName(const QString& name);

private:
    QString node_name_;
};

/// A node that carries a configuration, the one currently chosen for it.
class QAStNode : public QANode {
    Q_OBJECT
public:
    explicit QAStNode(const QString& name = QString(), QObject* parent = nullptr);
    /// The current configuration, or null when none is chosen. The node does
    /// not own it.
    virtual QAConfiguration* currentConfiguration() const;
    void setCurrentConfiguration(QAConfiguration* configuration);

private:
    QAConfiguration* configuration_ = nullptr;
};

#endif
