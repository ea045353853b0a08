// The CW keyer through recording modem lines: the test is the keyer's timer, ticking after each
// interval the keyer asks for, so every line change carries the millisecond it would happen at.
#include "core/SharedState.h"
#include "fakes/FakeModemLines.h"
#include "fakes/RecordingPorts.h"
#include "radio/CwKeyer.h"

#include "fakes/TestHelpers.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;
using Line = ModemLines::Line;

namespace {

const QString kUsb = QStringLiteral("/dev/ttyUSB0");
const Colour kErrorColour = rgbColour(0xFF, 0x40, 0x40);

struct Press {
    qint64 down = 0;
    qint64 length = 0;
};

// A keyer on an open port at 12 wpm keying DTR, and its timer.
struct Keying {
    SharedState st;
    FakeModemLines lines;
    RecordingDialog dialogs;
    RecordingTrace trace;
    CwKeyer keyer{st, lines, dialogs, trace};
    QStringList listed;
    qint64 countFrom = 0; // when the timer's count towards the next tick began
    bool ticking = false;

    explicit Keying(const QString& keyLine = QStringLiteral("DTR"), bool invert = false)
    {
        st.CWspeedstring = QStringLiteral("12");
        st.CWKeyString = keyLine;
        st.cwkeydevice = kUsb;
        st.clError = kErrorColour;
        QObject::connect(&keyer, &CwKeyer::textListed, [this](const QString& t) { listed << t; });
        // Enabling the timer or setting its interval starts the count afresh.
        QObject::connect(&keyer, &CwKeyer::timerChanged, [this] { countFrom = lines.now; });
        keyer.setInvert(invert);
        keyer.OpenCWKeyboardport();
    }

    // Lets the timer run until `ms` after the start.
    void runUntil(qint64 ms)
    {
        while (keyer.timerEnabled() && countFrom + keyer.interval() <= ms) {
            lines.now = countFrom + keyer.interval();
            countFrom = lines.now;
            keyer.tick();
        }
        lines.now = ms;
    }
    void runFor(qint64 ms) { runUntil(lines.now + ms); }

    // The key presses on `line`; with `activeLow` the line is off while the key is down.
    QList<Press> presses(Line line = Line::Dtr, bool activeLow = false) const
    {
        QList<Press> out;
        for (const LineChange& c : lines.of(line)) {
            if (c.on != activeLow)
                out.append({c.ms, -1});
            else if (!out.isEmpty() && out.last().length < 0)
                out.last().length = c.ms - out.last().down;
        }
        return out;
    }
    // The presses as elements at 12 wpm: "." for 50 ms, "-" for 150 ms, "?" otherwise.
    QString elements() const
    {
        QString out;
        for (const Press& p : presses())
            out += p.length == 50 ? QLatin1Char('.') : p.length == 150 ? QLatin1Char('-') : QLatin1Char('?');
        return out;
    }
    // Silence between one release and the next press.
    QList<qint64> gaps() const
    {
        const QList<Press> p = presses();
        QList<qint64> out;
        for (qsizetype i = 1; i < p.size(); ++i)
            out << p[i].down - (p[i - 1].down + p[i - 1].length);
        return out;
    }
};

} // namespace

TEST(CwKeyer, KeysWithItsOwnRhythmAt12Wpm)
{
    // The unit is 600 / 12 = 50 ms. The first character starts when the timer's first second
    // is up; each element is a unit of silence, the element, and silence after it.
    struct Case {
        const char* text;
        qint64 firstPress;
        QList<qint64> lengths;
        QList<qint64> gaps;
    };
    const Case cases[] = {
        {"E", 1050, {50}, {}},
        {"e", 1050, {50}, {}},
        {"EE", 1050, {50, 50}, {150}},      // 3 units between characters
        {"E E", 1050, {50, 50}, {950}},     // 19 units across a blank
        {"I", 1050, {50, 50}, {100}},       // two dits inside a character: 2 units
        {"A", 1050, {50, 150}, {200}},      // a dit and a dah: 4 units
        {"M", 1150, {150, 150}, {300}},     // two dahs: 6 units, and 3 units before the first
        {"TE", 1150, {150, 50}, {250}},     // after a dah, 3 + 1 + 1 units to the next dit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Keying k;
        k.keyer.CW_Send(QString::fromLatin1(c.text));
        EXPECT_TRUE(k.keyer.timerEnabled());
        k.runUntil(1000);
        EXPECT_TRUE(k.presses().isEmpty()) << "nothing before the first second is up";
        k.runUntil(10000);
        const QList<Press> presses = k.presses();
        ASSERT_EQ(presses.size(), c.lengths.size());
        EXPECT_EQ(presses.first().down, c.firstPress);
        for (qsizetype i = 0; i < presses.size(); ++i)
            EXPECT_EQ(presses[i].length, c.lengths[i]) << i;
        EXPECT_EQ(k.gaps(), c.gaps);
        EXPECT_FALSE(k.lines.dtr());
        EXPECT_EQ(k.keyer.CW_State(), CwKeyer::cw_wait);
        EXPECT_TRUE(k.keyer.CW_Buffer().isEmpty());
        EXPECT_EQ(k.keyer.CW_WPM_time(), 50);
    }
}

TEST(CwKeyer, SendsTheSpecialCharactersAsItsTableSays)
{
    const std::pair<const char*, const char*> cases[] = {
        {"-", "-.-.-"}, {"!", "...-."}, {"@", "........"}, {"%", "........"}, {"q", "--.-"}, {"#", "...-.-"},
    };
    for (const auto& [text, elements] : cases) {
        SCOPED_TRACE(text);
        Keying k;
        k.keyer.CW_Send(QString::fromLatin1(text));
        k.runUntil(20000);
        EXPECT_EQ(k.elements(), QString::fromLatin1(elements));
    }
    // "!" ends with a silent space element: after its last dit come 1 unit, then 5 + 5 + 5 for
    // the space element, 1 more to end the character and 1 before the next dit.
    Keying k;
    k.keyer.CW_Send(QStringLiteral("!E"));
    k.runUntil(20000);
    EXPECT_EQ(k.elements(), "...-..");
    EXPECT_EQ(k.gaps().last(), 18 * 50);
}

TEST(CwKeyer, TableOfEveryCharacter)
{
    const std::pair<char, const char*> table[] = {
        {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},      {'F', "..-."},
        {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},   {'K', "-.-"},    {'L', ".-.."},
        {'M', "--"},     {'N', "-."},     {'O', "---"},    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},
        {'S', "..."},    {'T', "-"},      {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},
        {'Y', "-.--"},   {'Z', "--.."},   {'0', "-----"},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},
        {'4', "....-"},  {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},  {'9', "----."},
        {'?', "..--.."}, {'/', "-..-."},  {'=', "-...-"},  {' ', ","},      {',', "--..--"}, {'.', ".-.-.-"},
        {'+', ".-.-."},  {'(', "-.--."},  {'-', "-.-.-"},  {'!', "...-.,"}, {'#', "...-.-"}, {'@', "........"},
        {'%', "........"}, {')', "........"}, {'*', "........"}, {'\t', "........"},
    };
    for (const auto& [c, elements] : table) {
        EXPECT_EQ(CwKeyer::morseElements(QLatin1Char(c)), QString::fromLatin1(elements)) << c;
        if (c >= 'A' && c <= 'Z') {
            EXPECT_EQ(CwKeyer::morseElements(QLatin1Char(c - 'A' + 'a')), QString::fromLatin1(elements)) << c;
        }
    }
    EXPECT_EQ(CwKeyer::morseElements(QChar(0x00C4)), "........"); // Ä has no code here
}

TEST(CwKeyer, RefusesTextThatWouldFillTheQueueAndSendsTheRest)
{
    Keying k;
    const QString first(200, QLatin1Char('E'));
    const QString second(50, QLatin1Char('T'));
    k.keyer.CW_Send(first);
    EXPECT_TRUE(k.dialogs.questions.isEmpty());
    k.keyer.CW_Send(second);
    ASSERT_EQ(k.dialogs.questions.size(), 1);
    EXPECT_EQ(k.dialogs.questions[0].text, "Warning, Maximum number of characters exceeded");
    EXPECT_EQ(k.listed, QStringList({first, second})); // listed, but only the first is queued
    EXPECT_EQ(k.keyer.CW_Buffer(), first);

    k.runFor(60000);
    const QList<Press> presses = k.presses();
    EXPECT_EQ(presses.size(), 200);
    EXPECT_EQ(k.elements(), QString(200, QLatin1Char('.')));

    // 249 fits, 250 does not.
    Keying edge;
    edge.keyer.CW_Send(QString(249, QLatin1Char('E')));
    EXPECT_TRUE(edge.dialogs.questions.isEmpty());
    edge.runUntil(1000); // the first character is taken out: 248 left
    edge.keyer.CW_Send(QStringLiteral("EE"));
    EXPECT_EQ(edge.dialogs.questions.size(), 1);
    edge.keyer.CW_Send(QStringLiteral("E"));
    EXPECT_EQ(edge.dialogs.questions.size(), 1);
    EXPECT_EQ(edge.keyer.CW_Buffer().size(), 249);
}

TEST(CwKeyer, TxOffInTheMiddleOfADahReleasesAtOnceAndDropsTheQueue)
{
    Keying k;
    k.keyer.CW_Send(QStringLiteral("TEST"));
    k.runUntil(1150);
    ASSERT_TRUE(k.lines.dtr()) << "the dah of T is keyed";
    k.runUntil(1220);
    EXPECT_TRUE(k.lines.dtr());
    k.keyer.clearCWKeyboardbuffer();
    EXPECT_FALSE(k.lines.dtr());
    ASSERT_EQ(k.presses().size(), 1);
    EXPECT_EQ(k.presses()[0].length, 70);
    EXPECT_TRUE(k.keyer.CW_Buffer().isEmpty());
    EXPECT_EQ(k.keyer.CW_State(), CwKeyer::cw_wait);

    k.runFor(10000);
    EXPECT_EQ(k.presses().size(), 1) << "nothing more is keyed";

    // The keyer is ready for the next text.
    k.keyer.CW_Send(QStringLiteral("E"));
    k.runFor(10000);
    EXPECT_EQ(k.elements(), "?.");
}

TEST(CwKeyer, InvertedRtsHoldsTheLineOnAtRest)
{
    Keying k(QStringLiteral("RTS"), /*invert=*/true);
    EXPECT_TRUE(k.lines.rts()) << "opening the port releases the key: RTS on";
    EXPECT_TRUE(k.keyer.rtsOn());
    k.keyer.CW_Send(QStringLiteral("E"));
    k.runUntil(5000);
    EXPECT_TRUE(k.lines.rts());
    const QList<Press> presses = k.presses(Line::Rts, /*activeLow=*/true);
    ASSERT_EQ(presses.size(), 1);
    EXPECT_EQ(presses[0].down, 1050);
    EXPECT_EQ(presses[0].length, 50);
    EXPECT_TRUE(k.lines.of(Line::Dtr).isEmpty()) << "DTR is left alone";

    // Without the tick the same line is off at rest and on for the dit.
    Keying plain(QStringLiteral("RTS"));
    plain.keyer.CW_Send(QStringLiteral("E"));
    plain.runUntil(5000);
    EXPECT_FALSE(plain.lines.rts());
    ASSERT_EQ(plain.presses(Line::Rts).size(), 1);
    EXPECT_EQ(plain.presses(Line::Rts)[0].length, 50);

    // Ticking "Invert" while idle moves the line at once.
    plain.keyer.setInvert(true);
    EXPECT_TRUE(plain.lines.rts());
}

TEST(CwKeyer, ReadsTheSpeedForEveryCharacterAndCorrectsImpossibleSpeeds)
{
    struct Case {
        const char* speed;
        const char* correctedTo; // nullptr: no question
        int unit;
    };
    const Case cases[] = {
        {"12", nullptr, 50}, {"25", nullptr, 24}, {"60", nullptr, 10}, {"1", nullptr, 600},
        {"0", "12", 50},     {"61", "60", 10},    {"700", "60", 10},   {"-3", "1", 600},
        {"fast", "12", 50},  {"", "12", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Keying k;
        k.st.CWspeedstring = QString::fromLatin1(c.speed);
        k.keyer.CW_Send(QStringLiteral("EE"));
        k.runFor(20000);
        const QList<Press> presses = k.presses();
        ASSERT_EQ(presses.size(), 2);
        EXPECT_EQ(presses[0].length, c.unit);
        EXPECT_EQ(presses[1].down - presses[0].down, 4 * c.unit);
        if (c.correctedTo == nullptr) {
            EXPECT_TRUE(k.dialogs.questions.isEmpty());
            EXPECT_EQ(k.st.CWspeedstring, QString::fromLatin1(c.speed));
        } else {
            ASSERT_EQ(k.dialogs.questions.size(), 1) << "asked once, not per character";
            EXPECT_EQ(k.dialogs.questions[0].caption, QStringLiteral("CW speed is ") + QString::fromLatin1(c.speed));
            EXPECT_EQ(k.dialogs.questions[0].text, QStringLiteral("Setting it to ") + QString::fromLatin1(c.correctedTo));
            EXPECT_EQ(k.dialogs.questions[0].colour, kErrorColour);
            EXPECT_EQ(k.st.CWspeedstring, QString::fromLatin1(c.correctedTo));
        }
    }

    // A new speed counts from the next character on.
    Keying k;
    k.keyer.CW_Send(QStringLiteral("EE"));
    k.runUntil(1060); // the first dit is being keyed
    k.st.CWspeedstring = QStringLiteral("25");
    k.runFor(5000);
    ASSERT_EQ(k.presses().size(), 2);
    EXPECT_EQ(k.presses()[0].length, 50);
    EXPECT_EQ(k.presses()[1].length, 24);
}

TEST(CwKeyer, OpensTheConfiguredDeviceOrSaysWhyNot)
{
    {
        Keying k; // opened /dev/ttyUSB0
        EXPECT_TRUE(k.keyer.CWPortOpen());
        EXPECT_EQ(k.lines.opened, QStringList{kUsb});
        EXPECT_TRUE(k.dialogs.questions.isEmpty());
    }
    {
        // An old setting names the port by number: COM 3 is the third serial port.
        Keying k;
        k.lines.present << QStringLiteral("/dev/ttyS2");
        k.st.cwkeydevice.clear();
        k.st.cwkeycomport = 3;
        k.keyer.initialiskeypoard();
        EXPECT_EQ(k.lines.opened.last(), "/dev/ttyS2");
        EXPECT_TRUE(k.keyer.CWPortOpen());
    }
    {
        Keying k;
        QList<bool> lamp;
        QObject::connect(&k.keyer, &CwKeyer::portOpenChanged, [&](bool open) { lamp << open; });
        k.st.cwkeydevice = QStringLiteral("/dev/ttyUSB7");
        k.keyer.OpenCWKeyboardport();
        EXPECT_FALSE(k.keyer.CWPortOpen());
        EXPECT_EQ(lamp, QList<bool>{false});
        ASSERT_EQ(k.dialogs.questions.size(), 1);
        EXPECT_EQ(k.dialogs.questions[0].caption, "Error");
        EXPECT_EQ(k.dialogs.questions[0].text, "/dev/ttyUSB7 not found");
        EXPECT_EQ(k.dialogs.questions[0].colour, kErrorColour);
        EXPECT_TRUE(k.st.cwkeydevice.isEmpty());
        EXPECT_EQ(k.st.cwkeycomport, 0);
        EXPECT_FALSE(k.lines.isOpen());
        // Nothing configured any more: nothing to open, nothing asked.
        const qsizetype opens = k.lines.opened.size();
        k.keyer.initialiskeypoard();
        EXPECT_EQ(k.lines.opened.size(), opens);
        EXPECT_EQ(k.dialogs.questions.size(), 1);
    }
    {
        // Closing for keying only marks the port; releasing it lets the device go.
        Keying k;
        k.keyer.closeCWKeyboardport();
        EXPECT_FALSE(k.keyer.CWPortOpen());
        EXPECT_TRUE(k.lines.isOpen());
        k.keyer.releaseCWKeyboardport();
        EXPECT_FALSE(k.lines.isOpen());
    }
}

TEST(CwKeyer, AnUnpluggedPortStopsKeyingWithOneMessage)
{
    Keying k;
    k.keyer.CW_Send(QStringLiteral("TEST TEST"));
    k.runUntil(1500);
    ASSERT_FALSE(k.presses().isEmpty());
    k.lines.unplugged = true;
    k.runFor(30000);
    ASSERT_EQ(k.dialogs.questions.size(), 1);
    EXPECT_EQ(k.dialogs.questions[0].caption, "Error");
    EXPECT_TRUE(k.dialogs.questions[0].text.startsWith(kUsb)) << k.dialogs.questions[0].text.toStdString();
    EXPECT_EQ(k.lines.refused, 1) << "the dead device is not asked again";
    EXPECT_FALSE(k.keyer.CWPortOpen());
    EXPECT_FALSE(k.lines.isOpen());
    EXPECT_TRUE(k.keyer.CW_Buffer().isEmpty());
    EXPECT_EQ(k.keyer.CW_State(), CwKeyer::cw_wait);

    // Once the device is back and opened again, keying goes on.
    k.lines.unplugged = false;
    k.keyer.OpenCWKeyboardport();
    ASSERT_TRUE(k.keyer.CWPortOpen());
    const qsizetype before = k.presses().size();
    k.keyer.CW_Send(QStringLiteral("E"));
    k.runFor(5000);
    EXPECT_EQ(k.presses().size(), before + 1);
}

TEST(CwKeyer, StartsIdleWithTheTimerOffAtOneSecond)
{
    SharedState st;
    FakeModemLines lines;
    RecordingDialog dialogs;
    RecordingTrace trace;
    CwKeyer keyer(st, lines, dialogs, trace);
    EXPECT_FALSE(keyer.timerEnabled());
    EXPECT_EQ(keyer.interval(), 1000);
    EXPECT_EQ(keyer.CW_State(), CwKeyer::cw_wait);
    EXPECT_EQ(keyer.CW_WPM_time(), 0);
    EXPECT_EQ(keyer.morse_char_count(), 0);
    EXPECT_FALSE(keyer.CWPortOpen());
    EXPECT_TRUE(keyer.CW_Buffer().isEmpty());
    keyer.initialiskeypoard(); // no port configured
    EXPECT_TRUE(lines.opened.isEmpty());
}

TEST(CwKeyerTimer, DrivesTheKeyerOnTheEventLoopOneTickAtATime)
{
    // A question that stays open for a while, as the operator's dialog would, with the event
    // loop running underneath; nothing may be keyed meanwhile.
    struct SlowDialog final : DialogPort {
        const FakeModemLines* lines = nullptr;
        const CwKeyer* keyer = nullptr;
        int asked = 0;
        int changedWhileAsking = 0;
        bool AskQuestion(const QString&, const QString&, bool, Colour) override
        {
            ++asked;
            const qsizetype changes = lines->changes.size();
            const QString queued = keyer->CW_Buffer();
            QEventLoop loop;
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
            loop.exec();
            changedWhileAsking += int(lines->changes.size() - changes) + (keyer->CW_Buffer() != queued ? 1 : 0);
            return true;
        }
        void showconfirm(const QString&, int, int, Colour) override {}
        QString answer() const override { return {}; }
    };
    SharedState st;
    st.CWspeedstring = QStringLiteral("12");
    st.CWKeyString = QStringLiteral("DTR");
    st.cwkeydevice = kUsb;
    FakeModemLines lines;
    SlowDialog dialogs;
    RecordingTrace trace;
    CwKeyer keyer(st, lines, dialogs, trace);
    dialogs.lines = &lines;
    dialogs.keyer = &keyer;
    CwKeyerTimer timer(keyer);
    keyer.OpenCWKeyboardport();
    keyer.CW_Send(QStringLiteral("EEE"));
    ASSERT_TRUE(waitFor([&] { return !lines.changes.isEmpty(); }, 5000));
    // The next character asks about the speed while the timer runs at a 50 ms interval.
    st.CWspeedstring = QStringLiteral("0");
    ASSERT_TRUE(waitFor([&] { return lines.of(Line::Dtr).size() == 6 && keyer.CW_Buffer().isEmpty(); }, 5000))
        << lines.of(Line::Dtr).size();
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(dialogs.changedWhileAsking, 0);
    EXPECT_EQ(st.CWspeedstring, "12");
    ASSERT_TRUE(waitFor([&] { return keyer.CW_State() == CwKeyer::cw_wait; }, 2000));
    EXPECT_FALSE(lines.dtr());
}
