// The two ways logic talks to the operator: the trace (the debug window) and the dialogs.
// Logic only sees these interfaces; the windows implement them and tests record them.
#pragma once

#include "core/Colour.h"

#include <QString>

namespace qeb {

// The program's trace facility. Categories are exact texts ("Error", "Info", "LoggedQSO" ...).
class TracePort {
public:
    virtual ~TracePort() = default;
    virtual void showdebugline(const QString& category, const QString& text) = 0;
};

// Messages, yes/no questions and one-line prompts.
class DialogPort {
public:
    virtual ~DialogPort() = default;
    // Shows a message or asks; true when the operator answered "OK (Yes)". With `editable`
    // the operator may type a line, left in answer() afterwards (trimmed).
    virtual bool AskQuestion(const QString& caption, const QString& text, bool editable, Colour colour) = 0;
    // A message that closes itself after `seconds`.
    virtual void showconfirm(const QString& message, int seconds, int fontSize, Colour colour) = 0;
    // The trimmed text of the question dialog's field when it last closed.
    virtual QString answer() const = 0;
};

// A trace that drops everything: for tools and code paths with no debug window.
class NullTrace final : public TracePort {
public:
    void showdebugline(const QString&, const QString&) override {}
};

} // namespace qeb
