#include "link/LogIntake.h"

#include "core/AdifReader.h"
#include "core/AdifWriter.h"
#include "core/LogGrid.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "core/TextCodec.h"
#include "logbook/Logbook.h"
#include "platform/DatagramSocket.h"

namespace qeb {

namespace {

const QString kReceivedError = QStringLiteral("WS3 log received ");

// The datagram's bytes as the receive buffer holds them: at most 2047 bytes, up to the first
// zero byte, as text (UTF-8 when valid, else Windows-1252).
QString bufferText(const QByteArray& datagram)
{
    QByteArrayView bytes(datagram);
    bytes = bytes.first(std::min<qsizetype>(bytes.size(), LogIntake::kReceiveBufferSize - 1));
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes = bytes.first(zero);
    return decodeText(bytes);
}

// Characters as the operator counts them: a pair of UTF-16 surrogates is one character.
qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

} // namespace

QString trimBlanksAndControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

LogIntake::LogIntake(SharedState& state, Logbook& logbook, LogGrid& grid, DialogPort& dialogs, TracePort& trace,
                     DatagramSocket* socket, QObject* parent)
    : QObject(parent), st_(state), logbook_(logbook), grid_(grid), dialogs_(dialogs), trace_(trace), socket_(socket)
{
    Q_ASSERT(socket_);
    socket_->setParent(this);
    connect(socket_, &DatagramSocket::datagramReceived, this, &LogIntake::WSocket3DataAvailable);
}

LogIntake::~LogIntake() = default;

bool LogIntake::UDPSocket3startListening()
{
    if (!st_.flagLogAcceptRemoteLogEntries)
        return isListening();
    bool isNumber = false;
    const uint port = st_.PortLog1.trimmed().toUInt(&isNumber);
    const bool bound = isNumber && port > 0 && port <= 65535 && socket_->bind(static_cast<quint16>(port));
    if (!bound) {
        // The program goes on without the intake; the cleared flag is saved at shut-down, so
        // the operator sees the box unticked and can pick another port.
        socket_->unbind();
        st_.flagLogAcceptRemoteLogEntries = false;
        dialogs_.AskQuestion(QStringLiteral("QEB Contest error"), QStringLiteral("Initializing UDP WS3"), false,
                             st_.clError);
        return false;
    }
    return true;
}

void LogIntake::stopListening()
{
    socket_->unbind();
}

bool LogIntake::isListening() const
{
    return socket_->isBound();
}

quint16 LogIntake::listeningPort() const
{
    return socket_->boundPort();
}

void LogIntake::WSocket3DataAvailable(const QByteArray& datagram)
{
    QString s = bufferText(datagram);
    if (datagram.size() > kReceiveBufferSize - 1) {
        trace_.showdebugline(QStringLiteral("Error"), kReceivedError + s);
        emit datagramRefused(datagram);
        return;
    }
    if (datagram.isEmpty()) {
        emit datagramRefused(datagram);
        return;
    }

    // A header line and the record, or the record and its line end: the first line feed is
    // folded into a blank, then the text is split at its first carriage return.
    const qsizetype lineFeed = s.indexOf(QLatin1Char('\n'));
    if (lineFeed >= 0)
        s[lineFeed] = QLatin1Char(' ');

    bool logged = false;
    bool failed = false;
    const auto process = [&](const QString& part) {
        if (failed)
            return;
        switch (ProcessmessageWS3(trimBlanksAndControls(part))) {
        case MessageResult::Logged:
            logged = true;
            break;
        case MessageResult::Unreadable:
            failed = true;
            break;
        case MessageResult::NotARecord:
            break;
        }
    };
    const qsizetype carriageReturn = s.indexOf(QLatin1Char('\r'));
    if (carriageReturn >= 0) {
        const QString first = s.first(carriageReturn);
        const QString second = s.sliced(carriageReturn + 1);
        if (!first.isEmpty())
            process(first);
        if (!second.isEmpty())
            process(second);
    } else {
        process(s);
    }

    if (failed)
        trace_.showdebugline(QStringLiteral("Error"), kReceivedError + s);
    if (!logged)
        emit datagramRefused(datagram);
}

LogIntake::MessageResult LogIntake::ProcessmessageWS3(const QString& message)
{
    trace_.showdebugline(QStringLiteral("UDP RX"),
                         QStringLiteral("UDP3 log ") + QString::number(characterCount(message)) + QStringLiteral(" = ") + message);
    if (!message.contains(QLatin1String("<CALL:"), Qt::CaseInsensitive))
        return MessageResult::NotARecord;

    st_.adif.ADIFLogLine = message;
    // The file gets a line built anew from the record, so a comment convention that moved a
    // field needs no rewrite of the log.
    bool changedByReader = false;
    const ExtractResult read = MISC_extractlogdata(st_.adif, st_.flag_ignoreseconds, changedByReader);
    // A length that is not a number, a tag broken off, or no call at all: whatever the record
    // holds is not a contact we can log faithfully.
    if (!read.ok || read.cutTag || st_.adif.ADIFCallsign.trimmed().isEmpty()) {
        Misc_ClearADIFRecord(st_.adif);
        return MessageResult::Unreadable;
    }

    const int row = grid_.RowCount() - 1; // always the empty last row
    loadSGtestrow(grid_, row, st_.adif, st_.modesubmodelist);
    st_.adif.ADIFDate.remove(QLatin1Char('/')); // the log line carries YYYYMMDD
    const bool saved = logbook_.LogFT8QSO(true);
    Misc_ClearADIFRecord(st_.adif);
    emit qsoLogged(row, saved);
    return MessageResult::Logged;
}

} // namespace qeb
