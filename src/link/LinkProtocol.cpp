/*
 * Turns raw station-link datagrams into parsed messages and builds the texts of outgoing ones,
 * holding no state of its own. A datagram goes through messagesInDatagram: receiptText caps and
 * decodes the bytes, splitReceipt yields at most two lines, and parseMessage then sorts each line
 * by its target, code and letter. The outgoing builders return only the text after this program's
 * name; withOwnName and datagramFor add that prefix, and datagramFor also adds the line end.
 * SharedState is only read, for the spot comment and the sibling ports.
 */
#include "link/LinkProtocol.h"

#include "core/SharedState.h"
#include "core/TextCodec.h"

#include <QLocale>

#include <cmath>

namespace qeb::link {

namespace {

// Cuts the next field off `remainder`: the text before its first comma. The remainder goes on
// after that comma. Without a comma the field is empty and nothing is left to cut.
QString cutField(QString& remainder)
{
    const qsizetype comma = remainder.indexOf(QLatin1Char(','));
    if (comma < 0) {
        // Clearing the remainder makes every later cut return empty too. For "a,b" the first cut
        // gives "a" and leaves "b", and the next cut gives an empty field, not "b".
        remainder.clear();
        return {};
    }
    QString field = remainder.left(comma);
    remainder = remainder.mid(comma + 1);
    return field;
}

// A frequency in kHz as the cluster program writes it. The point is what it sends; the
// operator's own decimal separator is accepted as well.
bool readKilohertz(const QString& text, double& kHz)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The C locale comes first, so "14025.5" reads as 14025.5 in any locale. The operator's locale
    // is tried only after that, for a text such as "14025,5".
    double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        value = QLocale().toDouble(t, &ok);
    // Infinite or NaN results are refused, so a spot never carries such a frequency.
    if (!ok || !std::isfinite(value))
        return false;
    kHz = value;
    return true;
}

} // namespace

QString trimControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The code unit is compared, so surrogates (above 0x20) are never trimmed, and an all-blank
    // text comes back empty.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString receiptText(QByteArrayView datagram)
{
    // A datagram of 3000 bytes is read as its first 2047 bytes; a shorter one is taken whole.
    QByteArrayView bytes = datagram.first(std::min(datagram.size(), kReceiveLimit));
    const qsizetype zero = bytes.indexOf('\0');
    // The text counts as cut when either the byte limit or a zero byte shortened it.
    const bool cut = zero >= 0 || bytes.size() < datagram.size();
    if (zero >= 0)
        bytes = bytes.first(zero);
    // A cut may split the last UTF-8 character of an otherwise valid UTF-8 text; drop that
    // partial character instead of reading everything as Windows-1252.
    if (cut && !isValidUtf8(bytes)) {
        // A UTF-8 character has at most four bytes, so a split leaves at most three of them.
        // Dropping one to three bytes covers every case, and at least one byte always remains.
        // When no shorter prefix is valid, the bytes stay as they were.
        for (qsizetype drop = 1; drop <= 3 && drop < bytes.size(); ++drop) {
            const QByteArrayView shorter = bytes.first(bytes.size() - drop);
            if (isValidUtf8(shorter)) {
                bytes = shorter;
                break;
            }
        }
    }
    // Trimming happens after decoding, so it acts on characters rather than bytes.
    return trimControls(decodeText(bytes));
}

QStringList splitReceipt(const QString& text)
{
    QString s = trimControls(text);
    if (s.isEmpty())
        return {};
    // Only the first line feed is replaced. "hdr\r\nrec\r\n" is trimmed to "hdr\r\nrec", becomes
    // "hdr\r rec", and splits below into "hdr" and "rec".
    const qsizetype lf = s.indexOf(QLatin1Char('\n'));
    if (lf >= 0)
        s[lf] = QLatin1Char(' ');
    const qsizetype cr = s.indexOf(QLatin1Char('\r'));
    if (cr < 0)
        return {s};
    const QString first = trimControls(s.left(cr));
    const QString second = trimControls(s.mid(cr + 1));
    QStringList messages{first};
    // Any further carriage returns stay inside the second message, since only its ends are
    // trimmed.
    if (!second.isEmpty() && second != first)
        messages << second;
    return messages;
}

QStringList messagesInDatagram(QByteArrayView datagram)
{
    return splitReceipt(receiptText(datagram));
}

int presenceStatus(const QString& sender, const QString& command)
{
    if (command == QLatin1String("OFF"))
        return 0;
    if (command == QLatin1String("ON"))
        return 2;
    // "CON" or "DIS" from QEBLog falls through to 1, while "ON" and "OFF" count from any sender.
    if (sender == kCluster) {
        if (command == QLatin1String("CON"))
            return 3;
        if (command == QLatin1String("DIS"))
            return 4;
    }
    return 1;
}

LinkMessage parseMessage(const QString& line)
{
    LinkMessage m;
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0)
        return m; // NoComma
    m.sender = line.left(comma);
    QString remainder = line.mid(comma + 1);
    m.target = cutField(remainder);
    // An empty target, as in "QEBLog,,1", is NotForUs as well.
    if (m.target.compare(kOwnName, Qt::CaseInsensitive) != 0) {
        m.kind = MessageKind::NotForUs;
        return m;
    }
    m.code = cutField(remainder);
    // rest is copied before the cuts below, so it keeps the whole command.
    m.rest = remainder;
    m.kind = MessageKind::Ignored;

    if (m.code == QLatin1String("0")) {
        if (m.rest.startsWith(QLatin1String("HELLO"))) {
            m.kind = MessageKind::Hello;
        } else {
            m.kind = MessageKind::Presence;
            m.status = presenceStatus(m.sender, m.rest);
        }
    } else if (m.code == QLatin1String("1")) {
        // For "QEBCluster,ZAROzuzovo,1,C,DL1ABC,xx14025.0,more", the call is DL1ABC and the
        // remainder is "xx14025.0,more". Skipping two characters leaves "14025.0,more", the text
        // becomes "14025.0" and the frequency 14.025 MHz. Any other letter leaves the kind
        // Ignored.
        if (cutField(remainder) == QLatin1String("C")) {
            m.call = cutField(remainder);
            // Two characters of the cluster program's own stand between the call's comma and
            // the frequency; they are skipped unread.
            const QString afterSkip = remainder.mid(2);
            m.text = afterSkip.left(afterSkip.indexOf(QLatin1Char(','))); // whole text when no comma
            double kHz = 0;
            if (readKilohertz(m.text, kHz)) {
                m.kind = MessageKind::Spot;
                m.frequencyMHz = kHz / 1000.0;
            } else {
                // text keeps the unreadable frequency text.
                m.kind = MessageKind::BadSpot;
            }
        }
    } else if (m.code == QLatin1String("8")) {
        if (cutField(remainder) == QLatin1String("T")) {
            m.kind = MessageKind::ClusterTabs;
            // The tab list is the whole remainder, so it may contain commas.
            m.text = remainder;
        }
    } else if (m.code == QLatin1String("9")) {
        if (cutField(remainder) == QLatin1String("C")) {
            m.kind = MessageKind::CallToEntry;
            m.call = trimControls(remainder);
        }
    }
    return m;
}

QString withOwnName(const QString& message)
{
    return kOwnName + QLatin1Char(',') + message;
}

QByteArray datagramFor(const QString& message)
{
    // Outgoing datagrams are always UTF-8, whatever encoding a received one had.
    return (withOwnName(message) + QLatin1String("\r\n")).toUtf8();
}

QString helloMessage(const QString& program) { return program + QLatin1String(",0,HELLO"); }
QString onMessage(const QString& program) { return program + QLatin1String(",0,ON"); }
QString offMessage(const QString& program) { return program + QLatin1String(",0,OFF"); }
QString clusterTabsRequest() { return QStringLiteral("QEBCluster,8,T,73"); }

QString clusterFilterTab(int position)
{
    // Position 3 gives "QEBCluster,8,F,3,73".
    return QStringLiteral("QEBCluster,8,F,") + QString::number(position) + QLatin1String(",73");
}

QString clusterAlertCall(const QString& call) { return QStringLiteral("QEBCluster,3,L,") + call; }

QString clusterSpot(const QString& call, const QString& frequency, const QString& comment)
{
    // Nothing is quoted, so commas in the comment become part of the message's last field.
    return QStringLiteral("QEBCluster,6,") + call + QLatin1Char(',') + frequency + QLatin1Char(',') + comment;
}

QString logbookFindCall(const QString& call) { return QStringLiteral("QEBLog,1,T,") + call.trimmed(); }
QString logRecord(const QString& adifLine) { return QStringLiteral("<Command:3>LOG ") + adifLine; }
QString linkMode(const QString& mode) { return QStringLiteral("QEBLink,9,M,") + mode; }
QString linkCwText(const QString& text) { return QStringLiteral("QEBLink,9,T,") + text; }
QString linkTxOff() { return QStringLiteral("QEBLink,9,X,73"); }
QString linkTerminal() { return QStringLiteral("QEBLink,9,Z,73"); }

QString spotComment(const SharedState& st)
{
    return st.FlagAddContenstnameInDXSpot ? st.ContestName + QLatin1String("  ") : QStringLiteral("  ");
}

Colour statusColour(int status)
{
    // Any value outside 1 to 4, 0 included, gives red.
    switch (status) {
    case 1: return rgbColour(255, 255, 0);
    case 2: return rgbColour(0, 255, 0);
    case 3: return rgbColour(0, 255, 255);
    case 4: return rgbColour(255, 0, 255);
    default: return rgbColour(255, 0, 0);
    }
}

QString siblingPort(const SharedState& st, const QString& program)
{
    if (program == kCluster)
        return st.PortCluster;
    if (program == kLog)
        return st.portLog;
    if (program == kLink)
        return st.portLink;
    if (program == kRadio)
        return st.PortRadio;
    if (program == kEditor)
        return st.PortEditor;
    return {};
}

quint16 portNumber(const QString& text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok);
    // " 12060 " gives 12060, while "0", "70000", "-1" and "abc" all give 0.
    return ok && value >= 1 && value <= 65535 ? static_cast<quint16>(value) : 0;
}

} // namespace qeb::link
