// Test host for the viewer plug-in: the studio stand-ins, module loading and the per-test environment.
#include "plugin_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <dlfcn.h>

#include <ostream>

// Gives plug-in tests their surroundings: a module loaded with dlopen, a handle that owns
// references to one plug-in object, a recording studio, and helper programs in a temporary folder.
// SetUp changes the environment before it creates and initializes the plug-in, because the
// processes started later inherit it. A test then hands over files, lets events run until no
// process is left, and reads what the helpers recorded and the view collected. TearDown goes
// backwards: it waits for processes, detaches the studio, releases the plug-in, checks the
// reference counts and restores the environment.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

void PrintTo(const ViewLine& line, std::ostream* out)
{
    *out << (line.error ? "error: " : "output: ") << line.text.toStdString();
}

void RecordingView::appendOutput(const QString& line)
{
    lines.push_back({ false, line });
    // The line is stored before the callback runs, so lines appended from within the callback
    // still land after it. The callback gets a reference into the vector, valid only until the
    // next append.
    if (on_line)
        on_line(lines.back());
}

void RecordingView::appendError(const QString& line)
{
    lines.push_back({ true, line });
    if (on_line)
        on_line(lines.back());
}

QStringList RecordingView::outputs() const
{
    QStringList found;
    for (const ViewLine& line : lines)
        if (!line.error)
            found << line.text;
    return found;
}

QStringList RecordingView::errors() const
{
    QStringList found;
    for (const ViewLine& line : lines)
        if (line.error)
            found << line.text;
    return found;
}

// On a match the caller owes one release; on a refusal the out pointer is null and the count is
// unchanged. A count of zero deletes nothing, since the tests own these objects.
QRESULT TestNodeProvider::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    *iface = (id == IID_QUnknown || id == IID_QAINodeProvider) ? this : nullptr;
    if (!*iface)
        return QE_NOINTERFACE;
    addRef();
    return QS_OK;
}

QRESULT TestStudio::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    *iface = (id == IID_QUnknown || id == IID_QAIStudio) ? this : nullptr;
    if (!*iface)
        return QE_NOINTERFACE;
    addRef();
    return QS_OK;
}

QRESULT TestStudio::queryComponent(const QString& name, const QUuid& id, QUnknownInterface** iface)
{
    *iface = nullptr;
    // Must agree with componentNames, which lists "nodes" only while a provider is set. The
    // reference handed out is counted by the provider, not by the studio.
    if (!provider || name != "nodes")
        return QE_NOINTERFACE;
    return provider->queryInterface(id, iface);
}

QStringList TestStudio::componentNames(const QUuid& id)
{
    if (provider && id == IID_QAINodeProvider)
        return { "nodes" };
    return {};
}

PluginLibrary PluginLibrary::load(const char* path)
{
    PluginLibrary library;
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a test; RTLD_LOCAL
    // keeps the module's symbols from serving libraries loaded later.
    library.handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    // EXPECT rather than ASSERT, because ASSERT macros need a function that returns void.
    EXPECT_NE(library.handle, nullptr) << dlerror();
    if (!library.handle)
        return library;
    library.instantiate = reinterpret_cast<UcmInstantiateFunction>(dlsym(library.handle, "ucm_instantiate"));
    library.verification
        = reinterpret_cast<UcmVerificationFunction>(dlsym(library.handle, "qt_ucm_query_verification_data"));
    EXPECT_NE(library.instantiate, nullptr);
    EXPECT_NE(library.verification, nullptr);
    return library;
}

const PluginLibrary& builtLibrary()
{
    // Kept loaded until the process ends, as a host keeps its plug-ins.
    static const PluginLibrary library = PluginLibrary::load(WCETVIEW_LIBRARY);
    return library;
}

// After a failed step the remaining members stay null, so tests check them before use. The object
// starts with the reference from instantiate, and the query adds a second.
PluginHandle::PluginHandle(const PluginLibrary& library)
{
    if (!library.instantiate)
        return;
    iface = library.instantiate();
    QUnknownInterface* found = nullptr;
    if (iface && iface->queryInterface(IID_QGPlugin, &found) == QS_OK) {
        component = static_cast<QGPluginInterface*>(found);
        plugin = qobject_cast<QAStViewerPlugin*>(component->plugin());
    }
}

PluginHandle::~PluginHandle()
{
    if (component)
        component->release();
    if (iface)
        iface->release();
}

bool settle(QObject* plugin)
{
    QElapsedTimer clock;
    clock.start();
    while (!plugin->findChildren<QProcess*>().isEmpty()) {
        if (clock.elapsed() > 60000)
            return false;
        // Handles pending events for up to 20 ms per round, so the 60 s limit is looked at again
        // between rounds.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents alone does not carry out deleteLater here; without this line a finished
        // process could stay a child and the loop would run into its limit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

QStringList readRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // "a\0b\0" splits into "a", "b" and an empty tail that is dropped; an empty argument between
    // two NULs survives as an entry.
    QList<QByteArray> parts = file.readAll().split('\0');
    parts.removeLast(); // what follows the last NUL
    QStringList entries;
    for (const QByteArray& part : parts)
        entries << QString::fromLocal8Bit(part);
    return entries;
}

void PluginTest::SetUp()
{
    ASSERT_TRUE(tmp_.isValid());
    ASSERT_TRUE(QDir(tmp_.path()).mkpath("scripts"));
    ASSERT_TRUE(QDir(tmp_.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(tmp_.path()).mkpath("home"));
    script_path_ = path("scripts/mergewcet.pl");
    ASSERT_TRUE(QFile::copy(FIXTURE_DIR "/mergewcet.pl", script_path_));

    QFile fake(FIXTURE_DIR "/xdg-open.pl");
    ASSERT_TRUE(fake.open(QIODevice::ReadOnly));
    QFile browser(path("bin/xdg-open"));
    ASSERT_TRUE(browser.open(QIODevice::WriteOnly));
    // The interpreter line must come first, since the file is started by name through PATH and not
    // handed to perl.
    browser.write("#!" PERL_PROGRAM "\n" + fake.readAll());
    browser.close();
    browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    setEnv("HOME", path("home"));
    setEnv("PATH", path("bin") + ":/usr/bin:/bin");
    setEnv("MERGEWCET_RECORD", path("script.args"));
    setEnv("XDG_OPEN_RECORD", path("browser.args"));
    // A null string unsets the variable, so values from the surrounding shell cannot change how
    // the script behaves.
    for (const char* name : { "MERGEWCET_MODE", "MERGEWCET_GO", "MERGEWCET_WRITE_REPORT", "MERGEWCET_EXIT" })
        setEnv(name, QString());
    // The helpers run under perl, which warns on standard error about a locale
    // the machine lacks and obeys option variables: either would put lines in
    // the output view that no test expects.
    setEnv("LC_ALL", "C");
    for (const char* name : { "PERL5OPT", "PERL5LIB", "PERLLIB" })
        setEnv(name, QString());

    studio_.icon_directory = "/studio/icons";
    studio_.script_directory = path("scripts");
    // The one option here fixes the offset in scriptArguments: program, "-w" and script path are
    // the three entries it skips.
    studio_.interpreter = QStringList { PERL_PROGRAM, "-w" };
    plugin_ = std::make_unique<PluginHandle>(builtLibrary());
    ASSERT_NE(plugin_->plugin, nullptr);
    plugin_->plugin->initialize(&studio_, nullptr);
}

void PluginTest::TearDown()
{
    // TearDown also runs when an ASSERT has stopped SetUp early, so the handle or its plug-in may
    // be null.
    if (plugin_ && plugin_->plugin) {
        EXPECT_TRUE(settle(plugin_->plugin));
        // The shared state must not keep this test's studio.
        plugin_->plugin->initialize(nullptr, nullptr);
    }
    plugin_.reset();
    EXPECT_EQ(studio_.refs, 0);
    if (studio_.provider) {
        EXPECT_EQ(studio_.provider->refs, 0);
    }
    // Backwards, so that the oldest value wins when a variable was set twice: SetUp unsets
    // MERGEWCET_MODE, a test sets it to "lines", and the last step puts back the value from before
    // SetUp.
    for (auto it = saved_env_.rbegin(); it != saved_env_.rend(); ++it) {
        if (it->second.first)
            qputenv(it->first.constData(), it->second.second);
        else
            qunsetenv(it->first.constData());
    }
}

void PluginTest::setEnv(const char* name, const QString& value)
{
    // The flag keeps an unset variable apart from one set to an empty value; qgetenv alone returns
    // an empty array for both.
    saved_env_.push_back({ name, { qEnvironmentVariableIsSet(name), qgetenv(name) } });
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value.toLocal8Bit());
}

void PluginTest::create(const QStringList& files, bool openReport)
{
    QStringList handed = files;
    EXPECT_EQ(plugin_->plugin->create(handed, openReport, nullptr, "viewer"), nullptr);
    EXPECT_TRUE(settle(plugin_->plugin));
}

QStringList PluginTest::scriptCommandLine() const { return readRecord(tmp_.filePath("script.args")); }

QStringList PluginTest::scriptArguments() const
{
    // perl, its -w, the script path, then the script's own arguments.
    return scriptCommandLine().mid(3);
}

QStringList PluginTest::browserArguments() const { return readRecord(tmp_.filePath("browser.args")); }

namespace {

// The application object the plug-in's translations, message boxes and
// process notifications need, on the offscreen platform.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The platform is chosen while QApplication is constructed, so the variable has to be set
        // before that; a value given from outside is respected.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    // QApplication keeps referring to argc and argv, so they are members declared before app_ and
    // outlive it.
    int argc_ = 1;
    char name_[13] = "plugin_tests";
    char* argv_[2] = { name_, nullptr };
    std::unique_ptr<QApplication> app_;
};

// Exists for its side effect: the registration happens during static initialization, before the
// tests run, and googletest takes ownership of the object.
const ::testing::Environment* const application_environment
    = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace
