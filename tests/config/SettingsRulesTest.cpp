// The rules behind the settings dialog: ports, the CW port, speeds, directories, log files, the
// files the look-ups read and rig addresses, each either taken or refused with a message that names the field.
#include "config/SettingsRules.h"
#include "core/Defaults.h"
#include "fakes/FakeClock.h"
#include "radio/CwKeyer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace qeb;
using namespace qeb::test;

namespace {

// The temporary directory, with a trailing slash, serves as the application directory for the
// state.
struct Station {
    QTemporaryDir dir;
    SharedState st;
    FakeClock clock;
    Station() { Misc_initialisevariables(st, dir.path() + "/", clock); }
};

} // namespace

TEST(SettingsRules, PortNumbersAreDecimalsFromOneTo65535)
{
    // Each text is paired with the port it must give, and std::nullopt means refused. Blanks
    // around the number are trimmed. Signs, inner blanks, hexadecimal and anything outside
    // 1..65535 are refused.
    const struct {
        const char* text;
        std::optional<int> port;
    } cases[] = {
        {"1946", 1946}, {" 2333 ", 2333}, {"1", 1}, {"65535", 65535}, {"0", std::nullopt},
        {"65536", std::nullopt}, {"99999", std::nullopt}, {"-5", std::nullopt}, {"+80", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"19 46", std::nullopt}, {"0x10", std::nullopt},
        {"123456", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portNumber(QString::fromLatin1(c.text)), c.port) << c.text;
}

TEST(SettingsRules, APortThatIsNotANumberOrBelongsToAnotherFieldIsRefusedByName)
{
    Station s;
    QString refusal;
    // On success checkPort gives back the port as a number.
    EXPECT_EQ(checkPort(s.st, PortField::Link, "7400", &refusal), 7400);

    // 70000 is out of range, and the refusal begins with the field's label.
    EXPECT_FALSE(checkPort(s.st, PortField::Cluster, "70000", &refusal));
    EXPECT_TRUE(refusal.startsWith("QEB Cluster port:")) << refusal.toStdString();

    // The remote log port already used by the contest port: two listeners cannot share it.
    EXPECT_FALSE(checkPort(s.st, PortField::RemoteLog, s.st.PortContest, &refusal));
    EXPECT_TRUE(refusal.startsWith("Remote Log port:")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("QEB Contest")) << refusal.toStdString();

    // The refusal names both the cwdaemon field and the field that already holds the port.
    EXPECT_FALSE(checkPort(s.st, PortField::CwDaemon, s.st.portLink, &refusal));
    EXPECT_TRUE(refusal.startsWith("cwdaemon port:") && refusal.contains("QEB Link")) << refusal.toStdString();

    // A field keeps its own port.
    EXPECT_EQ(checkPort(s.st, PortField::Contest, s.st.PortContest, &refusal), s.st.PortContest.toInt());
}

TEST(SettingsRules, AListeningPortInUseOnThisComputerIsRefused)
{
    Station s;
    QUdpSocket holder;
    // Binding to port 0 lets the system pick a free port, which is read back on the next line.
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    const int taken = holder.localPort();
    QString refusal;
    // The port is taken while holder stays bound.
    EXPECT_FALSE(udpPortFree(taken));
    EXPECT_FALSE(checkPort(s.st, PortField::Contest, QString::number(taken), &refusal));
    EXPECT_EQ(refusal, QString("QEB Contest port: %1 is already in use on this computer").arg(taken));
    // A sibling program's port is its own to hold: no test of the port there.
    EXPECT_EQ(checkPort(s.st, PortField::Cluster, QString::number(taken), &refusal), taken);
    // Once the socket is closed, the same port passes for the contest field.
    holder.close();
    EXPECT_EQ(checkPort(s.st, PortField::Contest, QString::number(taken), &refusal), taken);
}

// From the table: "COM n" (blank optional, any case) or a bare number gives comport n and no
// device. Any other text is a device, prefixed with "/dev/" when missing. After applyCwPort, COM n
// keys /dev/ttyS(n-1), for example COM5 keys /dev/ttyS4, and COM 0 keys nothing.
TEST(SettingsRules, CwPortTextsReadAsDevicesOrOldPortNumbers)
{
    const struct {
        const char* text;
        bool ok;
        int comport;
        const char* device;
        bool openNow;
        const char* keyed; // cwKeyDevice after applying
    } cases[] = {
        {"COM5", true, 5, "", true, "/dev/ttyS4"},
        {"COM 5", true, 5, "", true, "/dev/ttyS4"},
        {" com 12 ", true, 12, "", true, "/dev/ttyS11"},
        {"COM 1", true, 1, "", false, "/dev/ttyS0"},
        {"COM 0", true, 0, "", false, ""},
        {"3", true, 3, "", true, "/dev/ttyS2"},
        {"/dev/ttyUSB0", true, 0, "/dev/ttyUSB0", true, "/dev/ttyUSB0"},
        {"ttyACM1", true, 0, "/dev/ttyACM1", true, "/dev/ttyACM1"},
        {"COM", false, 0, "", false, ""},
        {"abc", false, 0, "", false, ""},
        {"COM 256", false, 0, "", false, ""},
        {"COM -1", false, 0, "", false, ""},
        {"", false, 0, "", false, ""},
    };
    for (const auto& c : cases) {
        // Each case starts from a state with a different port and device already set, so the
        // applied choice must replace both.
        SharedState st;
        st.cwkeycomport = 9;
        st.cwkeydevice = "/dev/ttyUSB7";
        QString refusal;
        const std::optional<CwPortChoice> choice = readCwPort(QString::fromLatin1(c.text), &refusal);
        ASSERT_EQ(choice.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_TRUE(refusal.startsWith("CW port:")) << refusal.toStdString();
            continue;
        }
        EXPECT_EQ(choice->comport, c.comport) << c.text;
        EXPECT_EQ(choice->device, QString::fromLatin1(c.device)) << c.text;
        EXPECT_EQ(choice->openNow, c.openNow) << c.text;
        applyCwPort(st, *choice);
        EXPECT_EQ(cwKeyDevice(st), QString::fromLatin1(c.keyed)) << c.text;
        // The port counts as configured exactly when a key device results.
        EXPECT_EQ(cwPortConfigured(st), !QString::fromLatin1(c.keyed).isEmpty()) << c.text;
        // What the port box shows reads back as the same choice.
        const std::optional<CwPortChoice> again = readCwPort(cwPortText(st), nullptr);
        ASSERT_TRUE(again) << c.text;
        EXPECT_EQ(again->comport, c.comport);
        EXPECT_EQ(again->device, QString::fromLatin1(c.device));
    }
}

TEST(SettingsRules, CwSpeedTextsFollowTheKeyer)
{
    const struct {
        const char* text;
        int wpm;
    } cases[] = {{"", 12}, {"0", 12}, {"abc", 12}, {"20", 20}, {" 25 ", 25}, {"1", 1}, {"60", 60}, {"61", 60},
                 {"255", 60}, {"-3", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(cwSpeedFromText(QString::fromLatin1(c.text)), c.wpm) << c.text;
    // The settings bounds must equal the keyer's own bounds.
    EXPECT_EQ(kMinCwSpeed, CwKeyer::kMinSpeed);
    EXPECT_EQ(kMaxCwSpeed, CwKeyer::kMaxSpeed);
    // Dupe display time is clamped to 1..60 seconds. Rig polling has a floor of 50 ms and leaves
    // 300 unchanged.
    EXPECT_EQ(clampDupeDisplaySeconds(0), 1);
    EXPECT_EQ(clampDupeDisplaySeconds(500), 60);
    EXPECT_EQ(clampDupeDisplaySeconds(5), 5);
    EXPECT_EQ(clampRigPollMs(10), 50);
    EXPECT_EQ(clampRigPollMs(300), 300);
}

TEST(SettingsRules, DirectoriesMustExistAndTakeANewFile)
{
    QTemporaryDir dir;
    const QString good = dir.path() + "/backups";
    ASSERT_TRUE(QDir().mkpath(good));
    // An empty result means the directory is taken. A refusal is prefixed with the label passed
    // in.
    EXPECT_EQ(checkWritableDirectory(good, "Back up log directory"), "");
    // Writability is tested with a probe file, which must be removed afterwards. Listing hidden
    // files too makes a leftover dot-file probe show.
    EXPECT_TRUE(QDir(good).entryList(QDir::Files | QDir::Hidden).isEmpty()); // the probe is gone

    EXPECT_EQ(checkWritableDirectory(dir.path() + "/missing", "Log directory"),
              QString("Log directory: the directory \"%1/missing\" does not exist").arg(dir.path()));
    QFile file(dir.path() + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(checkWritableDirectory(file.fileName(), "Rules files directory"),
              QString("Rules files directory: \"%1\" is not a directory").arg(file.fileName()));
    // An empty path gets its own message, not the "does not exist" one.
    EXPECT_EQ(checkWritableDirectory("", "Text files directory"), "Text files directory: no directory given");

    // /proc takes no new file, whoever asks.
    EXPECT_EQ(checkWritableDirectory("/proc", "Log directory"), "Log directory: the directory \"/proc\" cannot be written");

    // A trailing slash is added only when missing.
    EXPECT_EQ(directoryWithSlash(good), good + "/");
    EXPECT_EQ(directoryWithSlash(good + "/"), good + "/");
}

TEST(SettingsRules, LogFilesNeedAFullPathInAWritableDirectory)
{
    QTemporaryDir dir;
    // A full path whose parent directory exists and can be written is taken, even though the file
    // does not exist yet.
    EXPECT_EQ(checkLogFile(dir.path() + "/new.adi", "Non contest log"), "");
    EXPECT_TRUE(checkLogFile("new.adi", "Non contest log").startsWith("Non contest log: \"new.adi\" is not the full path"));
    // Both a missing parent directory and an existing directory are refused.
    EXPECT_TRUE(checkLogFile(dir.path() + "/nowhere/new.adi", "Contest log").contains("does not exist"));
    EXPECT_TRUE(checkLogFile(dir.path(), "Contest log").contains("is not a file"));
}

TEST(SettingsRules, ReferenceFilesMustBeReadableFiles)
{
    QTemporaryDir dir;
    const QString good = dir.path() + "/MASTER.SCP";
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("W1AW\n");
    file.close();
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {good, ""},
        {dir.path() + "/cty.dat", QString("Country file: the file \"%1/cty.dat\" does not exist").arg(dir.path())},
        {"", "Country file: the file \"\" does not exist"},
        {dir.path(), QString("Country file: \"%1\" is not a file").arg(dir.path())},
    };
    // An empty path is reported as a file that does not exist.
    for (const auto& c : cases)
        EXPECT_EQ(checkReadableFile(c.path, "Country file"), c.message) << c.path.toStdString();

    // Root reads any file, so only for ordinary users.
    if (geteuid() != 0) {
        // Write-only permission makes the file unreadable. It is restored afterwards so the
        // temporary directory can be removed.
        QFile::setPermissions(good, QFile::WriteOwner);
        EXPECT_EQ(checkReadableFile(good, "Check partial file"),
                  QString("Check partial file: the file \"%1\" cannot be read").arg(good));
        QFile::setPermissions(good, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST(SettingsRules, RigAddressesAreHostAndPortForARigServerElseADevice)
{
    const struct {
        int model;
        const char* address;
        bool ok;
    } cases[] = {
        {2, "127.0.0.1:4532", true}, {2, "localhost:4534", true}, {2, "[::1]:4532", true},
        {2, "localhost", false},     {2, "127.0.0.1:0", false},   {2, "127.0.0.1:70000", false},
        {2, ":4532", false},         {2, "", false},              {2, "host:abc", false},
        {1, "", true},               {1, "/dev/ttyUSB0", true},   {1, "ttyUSB0", false},
    };
    for (const auto& c : cases) {
        const QString problem = checkRigAddress(c.model, QString::fromLatin1(c.address), 2);
        EXPECT_EQ(problem.isEmpty(), c.ok) << c.model << " " << c.address << " " << problem.toStdString();
        if (!c.ok)
            EXPECT_TRUE(problem.startsWith("Radio 2 address:")) << problem.toStdString();
    }
    // Models 1 and 2 are known. An unknown number is refused with a message naming it.
    EXPECT_EQ(checkRigModel(1, 1), "");
    EXPECT_EQ(checkRigModel(2, 1), "");
    EXPECT_EQ(checkRigModel(987654, 1), "Radio 1 model: Hamlib knows no model 987654");
}

TEST(SettingsRules, TheMainWindowCaptionCarriesTheOwnCall)
{
    SharedState st;
    st.Mycall = "VK3ABC";
    // The caption is the own call followed by "'s QEB Contest v" and the version text, with two
    // blanks before the version.
    EXPECT_EQ(mainWindowCaption(st), "VK3ABC's QEB Contest v  0.21.03");
}
