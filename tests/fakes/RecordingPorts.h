// Trace and dialog ports that record what the operator would have seen.
#pragma once

#include "core/Ports.h"

#include <QList>
#include <QString>

namespace qeb::test {

// One trace line as the operator would see it; defaulted equality lets a test compare a whole list
// of lines at once.
struct TraceLine {
    QString category;
    QString text;
    bool operator==(const TraceLine&) const = default;
};

class RecordingTrace final : public TracePort {
public:
    void showdebugline(const QString& category, const QString& text) override { lines.append({category, text}); }
    QList<TraceLine> lines;
};

// The arguments of one AskQuestion call, kept so a test can check caption, text, editability and
// colour afterwards.
struct Question {
    QString caption;
    QString text;
    bool editable = false;
    Colour colour = 0;
};

class RecordingDialog final : public DialogPort {
public:
    bool AskQuestion(const QString& caption, const QString& text, bool editable, Colour colour) override
    {
        questions.append({caption, text, editable, colour});
        // Queued answers are used first, one per question in order; once the queue is empty every
        // further question gets nextAnswerYes.
        return answers.isEmpty() ? nextAnswerYes : answers.takeFirst();
    }
    // Only the message and its seconds are kept; the other two arguments are ignored.
    void showconfirm(const QString& message, int seconds, int, Colour) override
    {
        confirmations.append(message);
        lastSeconds = seconds;
    }
    QString answer() const override { return typedAnswer.trimmed(); }

    QList<Question> questions;
    QStringList confirmations;
    int lastSeconds = 0;
    QList<bool> answers;       // answers to the next questions, in order; then nextAnswerYes
    bool nextAnswerYes = true;
    QString typedAnswer;
};

} // namespace qeb::test
