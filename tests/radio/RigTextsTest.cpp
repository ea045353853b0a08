// The radio's texts: the frequency format, the mode names taken from Hamlib, and the command
// line of the rig server.
#include "fakes/RecordingPorts.h"
#include "platform/HamlibRigPort.h"
#include "radio/RigClient.h"

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {

// The radios as a new station has them.
void stationRadios(SharedState& st)
{
    // The rig server program for serverCommand: it is quoted when it holds a space, and the plain
    // name rigctld is used when it is empty, as the later cases show.
    st.URLOmniRig = "rigctld";
    // The fields are the model (2 is the program's "NET rigctl" model), the host:port address, the
    // serial speed, the model the server runs (passed as -m), and the serial device.
    st.rig[0] = {2, "127.0.0.1:4532", 0, 1, QString()};
    // Radio 2 differs from radio 1 only in its port, 4534 against 4532.
    st.rig[1] = {2, "127.0.0.1:4534", 0, 1, QString()};
}

} // namespace

// Below one million the text is plain Hz. From 1000000 up it is MHz with six decimals, so 14025000
// becomes 14.025000; large values get no thousands separator.
TEST(RigTexts, FrequencyIsHzUpToSixDigitsElseMhzWithSixDecimals)
{
    const struct {
        qint64 hz;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999999, "999999"},
        {1000000, "1.000000"},
        {7025000, "7.025000"},
        {14025000, "14.025000"},
        {144300123, "144.300123"},
        {1296200000, "1296.200000"}, // never "1.296.200000"
        {10368100000, "10368.100000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatnumberstring(c.hz), c.text) << c.hz;
}

// CW and CWR both give CW, and the packet sidebands give DIG. Matching ignores case ("cw").
// Anything else, the empty string included, gives Unknown.
TEST(RigTexts, HamlibModesMapToTheProgramsModeNames)
{
    const struct {
        const char* hamlib;
        const char* name;
    } cases[] = {
        {"CW", "CW"},     {"CWR", "CW"},   {"USB", "USB"},       {"LSB", "LSB"},       {"PKTUSB", "DIG"},
        {"PKTLSB", "DIG"}, {"AM", "AM"},   {"FM", "FM"},         {"RTTY", "Unknown"},  {"PKTFM", "Unknown"},
        {"WFM", "Unknown"}, {"", "Unknown"}, {"cw", "CW"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modeNameFromHamlib(QString::fromLatin1(c.hamlib)), c.name) << c.hamlib;
}

TEST(RigTexts, HamlibKnowsTheModelsTheProgramUses)
{
    EXPECT_EQ(hamlibModelName(1), "Dummy");
    EXPECT_EQ(hamlibModelName(2), "NET rigctl");
    // An unknown model number gives an empty name, not an error.
    EXPECT_TRUE(hamlibModelName(999999).isEmpty());
    EXPECT_TRUE(hamlibVersion().startsWith("Hamlib 4.")) << hamlibVersion().toStdString();
}

TEST(RigTexts, ServerCommandComesFromTheRadiosSettings)
{
    SharedState st;
    stationRadios(st);
    RecordingDialog dialogs;
    RecordingTrace trace;
    RigClient client(st, dialogs, trace);

    // The address splits into -T host and -t port. A speed of 0 and an empty device add neither -s
    // nor -r.
    EXPECT_EQ(client.serverCommand(1), "rigctld -m 1 -T 127.0.0.1 -t 4532");
    EXPECT_EQ(client.serverCommand(2), "rigctld -m 1 -T 127.0.0.1 -t 4534");

    st.URLOmniRig = "/opt/hamlib bin/rigctld";
    st.rig[1] = {2, "192.168.1.20:4540", 38400, 3073, "/dev/ttyUSB0"};
    // A program path with a space is quoted. A nonzero speed and a device add -r and -s after -m.
    EXPECT_EQ(client.serverCommand(2), "\"/opt/hamlib bin/rigctld\" -m 3073 -r /dev/ttyUSB0 -s 38400 -T 192.168.1.20 -t 4540");
    st.URLOmniRig.clear();
    st.rig[1].address = "[::1]:4600";
    st.rig[1].serialSpeed = 0;
    st.rig[1].serverDevice.clear();
    // A bracketed IPv6 address loses its brackets in -T.
    EXPECT_EQ(client.serverCommand(2), "rigctld -m 3073 -T ::1 -t 4600");
    st.rig[1].address = "localhost";
    // An address with no port takes 4532.
    EXPECT_EQ(client.serverCommand(2), "rigctld -m 3073 -T localhost -t 4532");
    st.rig[1].address = "localhost:port";
    // A port that is not a number gives no command. runServer returns the reason instead of
    // starting anything.
    EXPECT_EQ(client.serverCommand(2), "");
    EXPECT_EQ(client.runServer(2), "The address of radio 2, \"localhost:port\", is not host:port");

    // A radio Hamlib drives itself needs no server.
    st.rig[0] = {1035, "/dev/ttyUSB1", 9600, 1, QString()};
    // A radio whose model is not 2 (1035 here) gets no server command. runServer names the model
    // in its answer.
    EXPECT_EQ(client.serverCommand(1), "");
    EXPECT_EQ(client.runServer(1), "Radio 1 is driven by Hamlib directly (model 1035); it needs no rig control program");
}

TEST(RigTexts, RunningAMissingServerProgramSaysWhy)
{
    SharedState st;
    stationRadios(st);
    RecordingDialog dialogs;
    RecordingTrace trace;
    RigClient client(st, dialogs, trace);
    st.URLOmniRig = "/nonexistent/rigctld";
    // An absolute path and a bare program name both fail with the same "no such program" wording.
    EXPECT_EQ(client.runServer(1), "Rig control program /nonexistent/rigctld could not be started: no such program");
    st.URLOmniRig = "no-such-rig-server-program";
    EXPECT_EQ(client.runServer(1), "Rig control program no-such-rig-server-program could not be started: no such program");
}
