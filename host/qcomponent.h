// The component plug-in layer: counted interfaces, plug-in objects and the library entry points.
#ifndef WCET_HOST_QCOMPONENT_H
#define WCET_HOST_QCOMPONENT_H

#include <QObject>
#include <QUuid>

/// Result of an interface query.
typedef long QRESULT;
/// The query succeeded; the out pointer holds the interface.
constexpr QRESULT QS_OK = 0;
/// The object does not offer the interface asked for; the out pointer is null.
constexpr QRESULT QE_NOINTERFACE = 0x80000004L;

/// Identifier every interface answers: the object's basic face.
inline constexpr QUuid IID_QUnknown(
    0x6d0b1f3e, 0x5c0a, 0x4f5e, 0x9a, 0x61, 0x2b, 0x7e, 0x40, 0x13, 0xc8, 0x25);
/// Identifier of a plug-in object's component interface (`QGPluginInterface`).
inline constexpr QUuid IID_QGPlugin(
    0x0b3f87a2, 0x91d4, 0x4c6b, 0x8e, 0x27, 0x5f, 0x10, 0xa9, 0x6c, 0x3d, 0x41);

/// The basic interface of every component: other interfaces of the same
/// object are found by identifier, and the object lives while it holds
/// references.
class QUnknownInterface {
public:
    virtual ~QUnknownInterface() = default;
    /// Looks up the interface `id`. On success stores it in `*iface` with one
    /// reference added for the caller and returns QS_OK; otherwise stores null
    /// and returns QE_NOINTERFACE. `iface` must not be null.
    virtual QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) = 0;
    /// Adds a reference; returns the new count.
    virtual unsigned long addRef() = 0;
    /// Drops a reference; returns the new count. What happens at 0 is the
    /// object's own choice (a plug-in object deletes itself).
    virtual unsigned long release() = 0;
};

class QGPlugin;

/// The component interface of a plug-in object. It answers IID_QUnknown and
/// IID_QGPlugin with itself and leads back to the plug-in object. The object
/// is kept alive by the interface's references: the release that drops the
/// count to 0 deletes the plug-in object, and the interface with it.
class QGPluginInterface : public QUnknownInterface {
public:
    explicit QGPluginInterface(QGPlugin* plugin);
    QGPluginInterface(const QGPluginInterface&) = delete;
    QGPluginInterface& operator=(const QGPluginInterface&) = delete;

    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override;
    unsigned long addRef() override;
    unsigned long release() override;

    /// The plug-in object this interface belongs to; never null.
    QGPlugin* plugin() const { return plugin_; }

private:
    QGPlugin* plugin_;
    unsigned long ref_count_ = 0;
};

/// A Qt object that is a component plug-in: it owns one component interface,
/// which a host reaches through `iface()` and uses to find the object again.
/// Deleting the object directly is allowed as long as no host holds a
/// reference to its interface.
class QGPlugin : public QObject {
    Q_OBJECT
public:
    QGPlugin();
    ~QGPlugin() override;

    /// The component interface; the call adds no reference.
    QUnknownInterface* iface();

private:
    QGPluginInterface* iface_;
};

/// The two unmangled entry points a plug-in library defines and a host finds
/// by name (dlsym) after loading it.
extern "C" {
/// Creates a new plug-in object and returns its component interface with one
/// reference for the caller; releasing it deletes the object.
Q_DECL_EXPORT QUnknownInterface* ucm_instantiate();
/// The library's verification text, which the host checks before it
/// instantiates anything. The text is static and never freed.
Q_DECL_EXPORT const char* qt_ucm_query_verification_data();
}

/// Type of `ucm_instantiate` as a host finds it by name.
typedef QUnknownInterface* (*UcmInstantiateFunction)();
/// Type of `qt_ucm_query_verification_data` as a host finds it by name.
typedef const char* (*UcmVerificationFunction)();

#endif
