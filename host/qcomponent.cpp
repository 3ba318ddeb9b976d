// The component interface of plug-in objects and its reference count.
#include "qcomponent.h"

QGPluginInterface::QGPluginInterface(QGPlugin* plugin)
    : plugin_(plugin)
{
}

QRESULT QGPluginInterface::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    if (id == IID_QUnknown || id == IID_QGPlugin) {
        *iface = this;
        addRef();
        return QS_OK;
    }
    *iface = nullptr;
    return QE_NOINTERFACE;
}

unsigned long QGPluginInterface::addRef() { return ++ref_count_; }

unsigned long QGPluginInterface::release()
{
    if (ref_count_ == 0)
        return 0; // an unbalanced release must not delete the object twice
    if (--ref_count_ > 0)
        return ref_count_;
    // Deleting the plug-in deletes this interface too: touch no member after it.
    delete plugin_;
    return 0;
}

QGPlugin::QGPlugin()
    : iface_(new QGPluginInterface(this))
{
}

QGPlugin::~QGPlugin() { delete iface_; }

QUnknownInterface* QGPlugin::iface() { return iface_; }
