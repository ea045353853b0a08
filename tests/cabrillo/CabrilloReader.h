// A small Cabrillo 3.0 reader for the tests, working the way log robots do: a QSO line is a row
// of tokens separated by blanks or tabs, in the order frequency, mode, date, time, own call,
// the sent tokens, the call worked, the received tokens. Where one field ends and the next
// begins is told by the token count alone, never by character positions; so every file the
// writer makes must read back into the QSOs of its log, and real files of other programs
// must read too.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

namespace qeb::test {

struct ReadQso {
    QString frequency;
    QString mode;
    QString date;
    QString time;
    QString myCall;
    QStringList sent;
    QString call;
    QStringList received;
    bool operator==(const ReadQso&) const = default;
};

inline void PrintTo(const ReadQso& q, std::ostream* os)
{
    *os << (QStringList{q.frequency, q.mode, q.date, q.time, q.myCall} + q.sent + QStringList{q.call} + q.received)
               .join(QLatin1Char('|'))
               .toStdString();
}

struct ReadLog {
    QStringList tags;             // the header lines' tags in file order ("CALLSIGN", ...)
    QStringList values;           // their values, without the blank after the colon
    std::vector<ReadQso> qsos;
    QStringList errors;           // "line N: what is wrong"
    bool started = false;         // the first line with text is START-OF-LOG
    bool ended = false;           // the last line with text is END-OF-LOG

    QStringList valuesOf(const QString& tag) const
    {
        QStringList out;
        for (qsizetype i = 0; i < tags.size(); ++i)
            if (tags[i].compare(tag, Qt::CaseInsensitive) == 0)
                out << values[i];
        return out;
    }
};

// `sentTokens`: how many tokens the sent exchange has on every QSO line of the file.
inline ReadLog readCabrillo(const QByteArray& bytes, int sentTokens)
{
    static const QRegularExpression tagLine(QStringLiteral("^([A-Za-z][A-Za-z0-9-]*):\\s?(.*)$"));
    static const QRegularExpression frequency(QStringLiteral("^(\\d{1,7}|\\d+(\\.\\d+)?G|LIGHT)$"));
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression time(QStringLiteral("^([01]\\d|2[0-3])[0-5]\\d$"));
    static const QRegularExpression call(QStringLiteral("^[A-Z0-9/]+$"));
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    static const QStringList modes{"CW", "PH", "FM", "RY", "DG"};

    ReadLog log;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    QString first, last;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        const QRegularExpressionMatch m = tagLine.match(line);
        if (!m.hasMatch()) {
            log.errors << where + QStringLiteral("not a tag line");
            continue;
        }
        const QString tag = m.captured(1).toUpper();
        if (first.isEmpty())
            first = tag;
        last = tag;
        if (tag != QLatin1String("QSO")) {
            log.tags << tag;
            log.values << m.captured(2);
            continue;
        }
        const QStringList t = m.captured(2).trimmed().split(blanks);
        if (t.size() < 6 + sentTokens) {
            log.errors << where + QStringLiteral("%1 tokens, too few").arg(t.size());
            continue;
        }
        ReadQso q;
        q.frequency = t[0];
        q.mode = t[1];
        q.date = t[2];
        q.time = t[3];
        q.myCall = t[4];
        q.sent = t.mid(5, sentTokens);
        q.call = t[5 + sentTokens];
        q.received = t.mid(6 + sentTokens);
        if (!frequency.match(q.frequency).hasMatch())
            log.errors << where + QStringLiteral("frequency ") + q.frequency;
        if (!modes.contains(q.mode))
            log.errors << where + QStringLiteral("mode ") + q.mode;
        if (!date.match(q.date).hasMatch() || !QDate::fromString(q.date, QStringLiteral("yyyy-MM-dd")).isValid())
            log.errors << where + QStringLiteral("date ") + q.date;
        if (!time.match(q.time).hasMatch())
            log.errors << where + QStringLiteral("time ") + q.time;
        if (!call.match(q.myCall).hasMatch() || !call.match(q.call).hasMatch())
            log.errors << where + QStringLiteral("calls ") + q.myCall + QLatin1Char(' ') + q.call;
        log.qsos.push_back(q);
    }
    log.started = first == QLatin1String("START-OF-LOG");
    log.ended = last == QLatin1String("END-OF-LOG");
    return log;
}

} // namespace qeb::test
