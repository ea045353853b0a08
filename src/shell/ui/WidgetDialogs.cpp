/*
 * Passes each DialogPort call on to a question dialog or a timed confirmation window that it
 * creates itself and deletes in its destructor. Every call first checks that its window still
 * exists, so after a parent has destroyed a window a question returns false, the answer is an
 * empty QString and a confirmation does nothing.
 */
#include "shell/ui/WidgetDialogs.h"

#include "shell/ui/ConfirmWindow.h"
#include "shell/ui/QuestionDialog.h"

namespace qeb {

// Both windows are created here with the same anchor, so every method below can count on them
// unless their parent has destroyed them since.
WidgetDialogs::WidgetDialogs(QWidget* anchor)
    : question_(new QuestionDialog(anchor)), confirm_(new ConfirmWindow(anchor))
{
}

WidgetDialogs::~WidgetDialogs()
{
    // Either window may already be gone with its parent; QPointer then holds null.
    delete confirm_.data();
    delete question_.data();
}

bool WidgetDialogs::AskQuestion(const QString& caption, const QString& text, bool editable, Colour colour)
{
    return question_ != nullptr && question_->AskQuestion(caption, text, editable, colour);
}

bool WidgetDialogs::AskQuestionwithhint(const QString& caption, const QString& hint, const QString& text,
                                        bool editable, bool unusedFlag, Colour colour)
{
    return question_ != nullptr && question_->AskQuestionwithhint(caption, hint, text, editable, unusedFlag, colour);
}

void WidgetDialogs::showconfirm(const QString& message, int seconds, int fontSize, Colour colour)
{
    if (confirm_ != nullptr)
        confirm_->showconfirm(message, seconds, fontSize, colour);
}

void WidgetDialogs::setAnchor(QWidget* anchor)
{
    if (question_ != nullptr) {
        // The two-argument setParent keeps the window's own flags, because the one-argument form
        // resets them and would turn the dialog into a plain child widget.
        question_->setParent(anchor, question_->windowFlags());
        question_->centreOn(anchor);
    }
    if (confirm_ != nullptr) {
        confirm_->setParent(anchor, confirm_->windowFlags());
        confirm_->centreOn(anchor);
    }
}

QString WidgetDialogs::answer() const
{
    return question_ != nullptr ? question_->Answer2quesrion() : QString();
}

} // namespace qeb
