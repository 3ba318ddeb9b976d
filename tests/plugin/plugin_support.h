// Test host for the viewer plug-in: loads the built module, plays the studio and controls the helper
// programs.
#ifndef WCET_TESTS_PLUGIN_SUPPORT_H
#define WCET_TESTS_PLUGIN_SUPPORT_H

#include "qaistudio.h"
#include "qastnode.h"
#include "qastviewerplugin.h"

#include "../common/marking_translator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

/// One line the plug-in showed in the output view.
struct ViewLine {
    bool error;
    QString text;
    bool operator==(const ViewLine& o) const { return error == o.error && text == o.text; }
};
void PrintTo(const ViewLine& line, std::ostream* out);
/// Lets failures show texts (and lists of them) readably.
void PrintTo(const QString& text, std::ostream* out);

/// An output view that records every line with its kind, and can react to a line.
class RecordingView : public QAIOutputView {
public:
    void appendOutput(const QString& line) override;
    void appendError(const QString& line) override;
    /// The lines of one kind, in order.
    QStringList outputs() const;
    QStringList errors() const;

    std::vector<ViewLine> lines;
    std::function<void(const ViewLine&)> on_line;
};

/// A node provider whose item the test chooses; it counts its references.
class TestNodeProvider : public QAINodeProvider {
public:
    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override;
    unsigned long addRef() override { return ++refs; }
    unsigned long release() override { return --refs; }
    QANodeItem* item() override { return item_; }

    QANodeItem* item_ = nullptr;
    long refs = 0;
};

/// The studio: answers the studio identifier, names its node provider
/// "nodes" when it has one, and counts its references.
class TestStudio : public QAIStudio {
public:
    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override;
    unsigned long addRef() override { return ++refs; }
    unsigned long release() override { return --refs; }
    QRESULT queryComponent(const QString& name, const QUuid& id, QUnknownInterface** iface) override;
    QStringList componentNames(const QUuid& id) override;
    QAIOutputView* outputView() override { return &view; }
    QString iconDirectory() override { return icon_directory; }
    QString scriptDirectory() override { return script_directory; }
    QStringList interpreterCommand() override { return interpreter; }

    RecordingView view;
    TestNodeProvider* provider = nullptr;
    QString icon_directory;
    QString script_directory;
    QStringList interpreter;
    long refs = 0;
};

/// The built plug-in module, loaded once with dlopen for the whole run.
struct PluginLibrary {
    /// Loads the module at `path` and looks up its entry points; fails the
    /// current test when that does not work.
    static PluginLibrary load(const char* path);
    void* handle = nullptr;
    UcmInstantiateFunction instantiate = nullptr;
    UcmVerificationFunction verification = nullptr;
};
/// The module built beside the tests.
const PluginLibrary& builtLibrary();

/// A plug-in object as a host holds it: its component interface, with the
/// references of `ucm_instantiate` and of the query that led to the object.
class PluginHandle {
public:
    explicit PluginHandle(const PluginLibrary& library);
    /// Drops both references, which deletes the plug-in object.
    ~PluginHandle();
    PluginHandle(const PluginHandle&) = delete;
    PluginHandle& operator=(const PluginHandle&) = delete;

    QAStViewerPlugin* operator->() const { return plugin; }
    QUnknownInterface* iface = nullptr;
    QGPluginInterface* component = nullptr;
    QAStViewerPlugin* plugin = nullptr;
};

/// Lets events run until no process object of `plugin` is left (each one
/// ended and was disposed of); false when that takes longer than 60 s.
bool settle(QObject* plugin);

/// Reads a record file of NUL-terminated entries; an empty list when the file is missing.
QStringList readRecord(const QString& path);

/// A test with a studio, a plug-in initialized with it, a temporary folder
/// holding the script copy and the fake xdg-open first on PATH, the C locale
/// and no perl option variables. The process environment is restored afterwards.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets an environment variable for this test only.
    void setEnv(const char* name, const QString& value);
    /// Hands `files` to the plug-in's `create` and waits until its commands are over.
    void create(const QStringList& files, bool openReport);
    /// The command line the script was run with: program first.
    QStringList scriptCommandLine() const;
    /// The arguments the script received after its own path.
    QStringList scriptArguments() const;
    /// The arguments the fake xdg-open received.
    QStringList browserArguments() const;
    QString path(const QString& name) const { return tmp_.filePath(name); }

    QTemporaryDir tmp_;
    TestStudio studio_;
    std::unique_ptr<PluginHandle> plugin_;
    QString script_path_;

private:
    std::vector<std::pair<QByteArray, std::pair<bool, QByteArray>>> saved_env_;
};

#endif
