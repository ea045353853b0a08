// Serial modem lines that record every change of a line's level, stamped with the time the test says it is
// (the keyer's elapsed milliseconds, which the test adds up from the keyer's intervals).
#pragma once

#include "platform/ModemLines.h"

#include <QList>
#include <QStringList>

namespace qeb::test {

struct LineChange {
    qint64 ms = 0;
    ModemLines::Line line = ModemLines::Line::Dtr;
    bool on = false;
    bool operator==(const LineChange&) const = default;
};

class FakeModemLines final : public ModemLines {
public:
    bool open(const QString& device, QString* error) override
    {
        close();
        opened << device;
        if (!present.contains(device)) {
            if (error)
                *error = device + QStringLiteral(" not found");
            return false;
        }
        device_ = device;
        level = {false, false};
        return true;
    }
    void close() override { device_.clear(); }
    bool isOpen() const override { return !device_.isEmpty(); }
    QString device() const override { return device_; }
    bool setLine(Line line, bool on, QString* error) override
    {
        if (device_.isEmpty() || unplugged) {
            if (error)
                *error = device_ + QStringLiteral(": the line cannot be set (Input/output error)");
            ++refused;
            return false;
        }
        ++calls;
        bool& current = line == Line::Rts ? level.first : level.second;
        if (current != on)
            changes.append({now, line, on});
        current = on;
        return true;
    }

    // The level of a line now (first RTS, second DTR).
    bool rts() const { return level.first; }
    bool dtr() const { return level.second; }

    // The changes of one line.
    QList<LineChange> of(Line line) const
    {
        QList<LineChange> out;
        for (const LineChange& c : changes) {
            if (c.line == line)
                out << c;
        }
        return out;
    }

    QStringList present{QStringLiteral("/dev/ttyUSB0")}; // devices that open
    bool unplugged = false;                                // every line change fails
    qint64 now = 0;                                        // the time stamped on changes
    QList<LineChange> changes;                             // level changes (a line opens off)
    int calls = 0;                                         // line changes asked for, repeats too
    QStringList opened;                                    // every open(), in order
    int refused = 0;                                       // line changes that failed

private:
    QString device_;
    std::pair<bool, bool> level{false, false};
};

} // namespace qeb::test
