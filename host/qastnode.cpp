// Nodes of the studio's tree and their configurations.
#include "qastnode.h"

// Holds a node's name, its chosen configuration and the named settings, which report generation
// turns into script options.
QVariant QAConfiguration::setting(const QString& key) const { return settings_.value(key); }

void QAConfiguration::setSetting(const QString& key, const QVariant& value) { settings_.insert(key, value); }

QANode::QANode(const QString& name, QObject* parent)
    : QObject(parent)
    , node_name_(name)
{
}

QString QANode::nodeName() const { return node_name_; }

void QANode::setNodeName(const QString& name) { node_name_ = name; }

QAStNode::QAStNode(const QString& name, QObject* parent)
    : QANode(name, parent)
{
}

QAConfiguration* QAStNode::currentConfiguration() const { return configuration_; }

// Only the pointer is stored: whoever owns the configuration must replace it here or pass null
// before deleting it.
void QAStNode::setCurrentConfiguration(QAConfiguration* configuration) { configuration_ = configuration; }
