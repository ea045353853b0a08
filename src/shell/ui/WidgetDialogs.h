// The dialogs the program's logic talks through: the question dialog and the timed
// confirmation behind the DialogPort interface.
//
// The program makes one WidgetDialogs at start-up, anchored on the main window, and hands it
// to every part that asks or tells the operator something. The windows are created hidden and
// live as long as this object (or their parent window, whichever goes first).
#pragma once

#include "core/Ports.h"

#include <QPointer>

class QWidget;

namespace qeb {

class ConfirmWindow;
class QuestionDialog;

class WidgetDialogs final : public DialogPort {
public:
    // `anchor` (normally the main window) becomes the windows' parent: they stay above it and
    // are centred on it.
    explicit WidgetDialogs(QWidget* anchor = nullptr);
    ~WidgetDialogs() override;
    WidgetDialogs(const WidgetDialogs&) = delete;
    WidgetDialogs& operator=(const WidgetDialogs&) = delete;

    bool AskQuestion(const QString& caption, const QString& text, bool editable, Colour colour) override;
    bool AskQuestionwithhint(const QString& caption, const QString& hint, const QString& text, bool editable,
                             bool unusedFlag, Colour colour);
    void showconfirm(const QString& message, int seconds, int fontSize, Colour colour) override;
    QString answer() const override;

    // For a main window that is built after its dialogs (it needs them as a port): makes
    // `anchor` the windows' parent and centres them on it, as the constructor would have.
    void setAnchor(QWidget* anchor);

    QuestionDialog* questionDialog() const { return question_; }
    ConfirmWindow* confirmWindow() const { return confirm_; }

private:
    QPointer<QuestionDialog> question_;
    QPointer<ConfirmWindow> confirm_;
};

} // namespace qeb
