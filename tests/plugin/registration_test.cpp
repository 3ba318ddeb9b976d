// The plug-in as the studio finds it: entry points, component interface, set-up, metadata and meta-object.
#include "plugin_support.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>

#include <functional>

namespace {

// Checks the plug-in module from the outside, as a host would use it: through its entry points,
// its reference-counted interface, its Qt meta-object and the texts it reports. Most tests build
// their own PluginHandle, whose destructor gives back the references it took, while the module
// itself is loaded once and shared. The studio set by initialize is shared between plug-in objects
// too, so a test that passes in a local studio detaches it with a null initialize before that
// studio goes out of scope. The metadata texts come from one table that is asked twice, without
// and with a marking translator.
TEST(PluginLoading, VerificationTextIsTheExpectedOne)
{
    const PluginLibrary& library = builtLibrary();
    ASSERT_NE(library.verification, nullptr);
    EXPECT_STREQ(library.verification(),
        "pattern=QT_UCM_VERIFICATION_DATA\nversion=3.3.8\nflags=01\n"
        "buildkey=x86_64 Linux g++-4 full-config no-opengl QT_NO_LIBRARY_UNLOAD");
}

TEST(PluginLoading, EachInstantiationGivesItsOwnPluginObject)
{
    PluginHandle first(builtLibrary());
    PluginHandle second(builtLibrary());
    ASSERT_NE(first.plugin, nullptr);
    ASSERT_NE(second.plugin, nullptr);
    EXPECT_NE(first.iface, second.iface);
    EXPECT_NE(first.plugin, second.plugin);
    EXPECT_EQ(first.plugin->name(), "WCET");
}

TEST(PluginLoading, ComponentInterfaceAnswersOnlyItsIdentifiers)
{
    PluginHandle handle(builtLibrary());
    ASSERT_NE(handle.iface, nullptr);
    // Starts as a non-null dummy that is never dereferenced, so the null check below proves that a
    // refused query overwrites the pointer.
    QUnknownInterface* found = reinterpret_cast<QUnknownInterface*>(&handle);
    EXPECT_EQ(handle.iface->queryInterface(IID_QAIStudio, &found), QE_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
    ASSERT_EQ(handle.iface->queryInterface(IID_QUnknown, &found), QS_OK);
    EXPECT_EQ(found, handle.iface);
    // Gives back the reference added by the successful query; the handle's destructor releases
    // only its own two.
    found->release();
    EXPECT_EQ(handle.component->plugin()->iface(), handle.iface);
}

// Counts by hand instead of using PluginHandle: instantiate gives one reference and the query a
// second, so the releases must return 1 and then 0. QPointer turns null by itself when the object
// is destroyed, which shows that the deletion comes with the last release and not earlier.
TEST(PluginLoading, LastReleaseDeletesThePluginObject)
{
    QUnknownInterface* iface = builtLibrary().instantiate();
    QUnknownInterface* found = nullptr;
    ASSERT_EQ(iface->queryInterface(IID_QGPlugin, &found), QS_OK);
    QPointer<QGPlugin> plugin = static_cast<QGPluginInterface*>(found)->plugin();
    EXPECT_EQ(found->release(), 1u);
    EXPECT_FALSE(plugin.isNull());
    EXPECT_EQ(iface->release(), 0u);
    EXPECT_TRUE(plugin.isNull());
}

// The plug-in's meta-object as moc builds it from the class declaration.
TEST(PluginMetaObject, NamesTheClassItsBaseAndThreeSlots)
{
    PluginHandle handle(builtLibrary());
    const QMetaObject* meta = handle.plugin->metaObject();
    EXPECT_STREQ(meta->className(), "QAStWCETPlugin");
    EXPECT_EQ(meta->superClass(), &QAStViewerPlugin::staticMetaObject);
    // methodOffset counts the inherited methods, so the difference is what this class adds. The
    // loop below also fixes the order of the slots, because a method index depends on it.
    ASSERT_EQ(meta->methodCount() - meta->methodOffset(), 3);
    const char* signatures[] = { "readUpdate()", "readStderrUpdate()", "eofUpdate()" };
    for (int i = 0; i < 3; ++i) {
        QMetaMethod method = meta->method(meta->methodOffset() + i);
        EXPECT_EQ(method.methodSignature(), signatures[i]);
        EXPECT_EQ(method.methodType(), QMetaMethod::Slot);
        EXPECT_EQ(method.access(), QMetaMethod::Public);
    }
    // A count equal to its offset means that the class adds no entry of its own to what it
    // inherits.
    EXPECT_EQ(meta->propertyCount(), meta->propertyOffset());
    EXPECT_EQ(meta->enumeratorCount(), meta->enumeratorOffset());
    EXPECT_EQ(meta->classInfoCount(), meta->classInfoOffset());
}

TEST(PluginMetaObject, CastsByClassName)
{
    PluginHandle handle(builtLibrary());
    QAStViewerPlugin* plugin = handle.plugin;
    EXPECT_EQ(plugin->qt_metacast("QAStWCETPlugin"), plugin);
    EXPECT_EQ(plugin->qt_metacast("QAStViewerPlugin"), plugin);
    EXPECT_EQ(plugin->qt_metacast("QGPlugin"), plugin);
    EXPECT_EQ(plugin->qt_metacast(nullptr), nullptr);
    // A longer name that begins with the class name must fail, so the whole name has to be
    // compared.
    EXPECT_EQ(plugin->qt_metacast("QAStWCETPluginX"), nullptr);
    EXPECT_TRUE(plugin->inherits("QAStWCETPlugin"));
}

TEST(PluginMetaObject, SlotsWithoutProcessDoNothing)
{
    PluginHandle handle(builtLibrary());
    TestStudio studio;
    handle.plugin->initialize(&studio, nullptr);
    const int offset = handle.plugin->metaObject()->methodOffset();
    for (int i = 0; i < 3; ++i) {
        void* args[] = { nullptr };
        // qt_metacall subtracts the methods each class handles from the index, so a negative
        // result means the call was taken: with three own slots, indexes 0 to 2 end as -3 to -1.
        // The single argument entry is the place for a return value, which is null for these
        // slots.
        EXPECT_LT(handle.plugin->qt_metacall(QMetaObject::InvokeMetaMethod, offset + i, args), 0);
    }
    EXPECT_TRUE(QMetaObject::invokeMethod(handle.plugin, "eofUpdate"));
    EXPECT_TRUE(studio.view.lines.empty());
    // The studio is a local declared after the handle and is destroyed first, so the plug-in has
    // to let go of it here.
    handle.plugin->initialize(nullptr, nullptr);
    EXPECT_EQ(studio.refs, 0);
}

struct MetadataRow {
    const char* name;
    // Runs against the plug-in object of the current test, so the text is fetched at that moment
    // and a translator installed just before can act on it.
    std::function<QString(QAStViewerPlugin&)> ask;
    QString plain;
    QString translated; ///< with MarkingTranslator installed
    // Found by googletest through the argument's type; without it a failure would print the row as
    // raw bytes.
    friend void PrintTo(const MetadataRow& row, std::ostream* out) { *out << row.name; }
};

class PluginMetadata : public ::testing::TestWithParam<MetadataRow> {
protected:
    PluginHandle handle_ { builtLibrary() };
};

TEST_P(PluginMetadata, PlainText) { EXPECT_EQ(GetParam().ask(*handle_.plugin), GetParam().plain); }

TEST_P(PluginMetadata, GoesThroughTheTranslatorWithItsComment)
{
    MarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // The translator is installed only around this call and removed before the comparison, so
    // later tests see plain texts even when this one fails.
    QString text = GetParam().ask(*handle_.plugin);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(text, GetParam().translated);
}

// Builds the text expected from MarkingTranslator: marked("Report Name", "Worst Case Times
// Report") gives "[QAStWCETPlugin|Report Name]Worst Case Times Report". A wrong context or comment
// in the plug-in therefore shows up as a different text.
QString marked(const char* comment, const char* text)
{
    return QString("[QAStWCETPlugin|%1]%2").arg(comment, text);
}

// Rows whose two texts are equal hold values that must bypass translation, such as the icon file
// name and the accept patterns. In the filter row only the label is translated and the patterns
// stay. pluginName knows the kinds 1 to 3; the rows for 0, 4 and -1 pin the general name as the
// answer outside that range.
const MetadataRow metadataRows[] = {
    { "name", [](QAStViewerPlugin& p) { return p.name(); }, "WCET", "WCET" },
    { "description", [](QAStViewerPlugin& p) { return p.description(); }, "The Max Time Viewer",
        marked("Max Time Plugin Description", "The Max Time Viewer") },
    { "author", [](QAStViewerPlugin& p) { return p.author(); }, "Pelorin Quorvel Ostraval Gui Team",
        marked("Max Time Plugin Author", "Pelorin Quorvel Ostraval Gui Team") },
    { "version", [](QAStViewerPlugin& p) { return p.version(); }, "Version 1.0.0",
        marked("Max Time Plugin Version", "Version 1.0.0") },
    { "pluginVersion", [](QAStViewerPlugin& p) { return p.pluginVersion(); }, "Version 1.1.0",
        marked("Plugin Version", "Version 1.1.0") },
    { "menuName", [](QAStViewerPlugin& p) { return p.pluginName(1); }, "Worst Case Times",
        marked("Short Name for menus", "Worst Case Times") },
    { "longName", [](QAStViewerPlugin& p) { return p.pluginName(2); }, "Worst Case Times",
        marked("long Name", "Worst Case Times") },
    { "reportName", [](QAStViewerPlugin& p) { return p.pluginName(3); }, "Worst Case Times Report",
        marked("Report Name", "Worst Case Times Report") },
    { "nameOfKind0", [](QAStViewerPlugin& p) { return p.pluginName(0); }, "Pelorin Quorvel Ostraval Max Time",
        marked("Plugin Name", "Pelorin Quorvel Ostraval Max Time") },
    { "nameOfKind4", [](QAStViewerPlugin& p) { return p.pluginName(4); }, "Pelorin Quorvel Ostraval Max Time",
        marked("Plugin Name", "Pelorin Quorvel Ostraval Max Time") },
    { "nameOfNegativeKind", [](QAStViewerPlugin& p) { return p.pluginName(-1); },
        "Pelorin Quorvel Ostraval Max Time", marked("Plugin Name", "Pelorin Quorvel Ostraval Max Time") },
    { "pluginDescription", [](QAStViewerPlugin& p) { return p.pluginDescription(); },
        "Pelorin Quorvel Ostraval Max Time Viewer Description",
        marked("Plugin Description", "Pelorin Quorvel Ostraval Max Time Viewer Description") },
    { "companyName", [](QAStViewerPlugin& p) { return p.pluginCompanyName(); }, "Pelorin Quorvel",
        marked("Plugin Company Name", "Pelorin Quorvel") },
    { "companyIcon", [](QAStViewerPlugin& p) { return p.pluginCompanyIcon(); }, "logo_90x90.xpm",
        "logo_90x90.xpm" },
    { "companyDescription", [](QAStViewerPlugin& p) { return p.pluginCompanyDescription(); },
        "Pelorin Quorvel, This plugin launch a Max Time viewer for Pelorin Quorvel Ostraval.",
        marked("Plugin Company Description",
            "Pelorin Quorvel, This plugin launch a Max Time viewer for Pelorin Quorvel Ostraval.") },
    { "copyRight", [](QAStViewerPlugin& p) { return p.pluginCopyRight(); }, QString(), QString() },
    { "filters", [](QAStViewerPlugin& p) { return p.filters().join('\n'); },
        "Max Time (*.tsf;*.tqf;*.tqf.json)",
        marked("Max Time Plugin Extended Filters", "Max Time") + " (*.tsf;*.tqf;*.tqf.json)" },
    { "accept", [](QAStViewerPlugin& p) { return p.accept().join('\n'); },
        "*.tqf.html;*.tsf;*.tqf\n*.tqf.html\n*.tsf;*.tqf",
        "*.tqf.html;*.tsf;*.tqf\n*.tqf.html\n*.tsf;*.tqf" },
};

// The row name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, PluginMetadata, ::testing::ValuesIn(metadataRows),
    [](const ::testing::TestParamInfo<MetadataRow>& info) { return std::string(info.param.name); });

TEST(PluginMetadataOther, InertOperations)
{
    PluginHandle handle(builtLibrary());
    QAStViewerPlugin& plugin = *handle.plugin;
    EXPECT_FALSE(plugin.openedWindow("a.tqf.html"));
    plugin.connectAccepted(&plugin, SLOT(eofUpdate()));
    plugin.connectRejected(&plugin, SLOT(eofUpdate()));
    EXPECT_EQ(plugin.preferenceSettings(), nullptr);
    EXPECT_TRUE(plugin.toolbars().isEmpty());
    EXPECT_EQ(plugin.accept().size(), 3);
    EXPECT_EQ(plugin.filters().size(), 1);
}

TEST(PluginMetadataOther, CreationDateIsToday)
{
    PluginHandle handle(builtLibrary());
    // Today is read before and after the call, so a run that crosses midnight passes with either
    // date.
    QDate before = QDate::currentDate();
    QDate asked = handle.plugin->pluginCreation();
    EXPECT_TRUE(asked == before || asked == QDate::currentDate());
}

// The studio interface and icon path are shared by all plug-in objects.
TEST(PluginInitialize, IconPathFollowsTheLastStudio)
{
    PluginHandle first(builtLibrary());
    PluginHandle second(builtLibrary());
    TestStudio studio;
    studio.icon_directory = "/opt/studio/icons";
    first.plugin->initialize(&studio, nullptr);
    // The studio was given to the first object but is read through the second, which shows that
    // the state is shared.
    EXPECT_EQ(second.plugin->pluginIcon(), "/opt/studio/icons/wcet.png");
    EXPECT_EQ(studio.refs, 1);

    // Forgetting the studio keeps the icon path.
    second.plugin->initialize(nullptr, nullptr);
    EXPECT_EQ(first.plugin->pluginIcon(), "/opt/studio/icons/wcet.png");
    EXPECT_EQ(studio.refs, 0);

    TestStudio other;
    other.icon_directory = "";
    second.plugin->initialize(&other, nullptr);
    EXPECT_EQ(first.plugin->pluginIcon(), "/wcet.png");
    first.plugin->initialize(nullptr, nullptr);
    EXPECT_EQ(other.refs, 0);
}

TEST(PluginInitialize, InterfaceWithoutStudioForgetsTheStudio)
{
    PluginHandle handle(builtLibrary());
    PluginHandle unrelated(builtLibrary());
    TestStudio studio;
    studio.icon_directory = "/icons";
    handle.plugin->initialize(&studio, nullptr);
    // A valid interface that refuses the studio identifier counts like null: the earlier studio is
    // released, yet the icon path stays.
    handle.plugin->initialize(unrelated.iface, nullptr);
    EXPECT_EQ(studio.refs, 0);
    EXPECT_EQ(handle.plugin->pluginIcon(), "/icons/wcet.png");
    // Without a studio there is nowhere to run the script: nothing happens.
    QStringList files { "x.tqf", "y.tsf" };
    EXPECT_EQ(handle.plugin->create(files, true, nullptr, nullptr), nullptr);
    // A started process would appear as a child object, so an empty list shows that no command was
    // launched.
    EXPECT_TRUE(handle.plugin->findChildren<QObject*>().isEmpty());
}

} // namespace
