// The question dialog: the one window through which the program shows a message, asks yes or
// no, or prompts for one line of text.
//
// There is one instance for the whole program, created at start-up and hidden between uses,
// so only one question can be open at a time: asking while it is on screen (a handler entered
// from the nested event loop of an open question) gets "no" without showing anything.
//
// The field shows the message, the answer or, for a message without text, the caption. When
// the dialog closes, however it closes, the field's text without surrounding blanks is kept as
// Answer2quesrion(); only "OK (Yes)" counts as yes.
#pragma once

#include "core/Colour.h"

#include <QDialog>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qeb {

// The program's artwork (222 x 285 pixels), shown by the question dialog and the about box.
QPixmap programArtwork();

// Where a window of size `size` goes to sit centred on a window with the frame `anchor`: the
// halves are rounded towards zero and a negative left or top becomes 0.
QPoint centredPosition(const QRect& anchor, const QSize& size);

class QuestionDialog : public QDialog {
    Q_OBJECT
public:
    // `parent` is normally the main window: the dialog stays above it and is placed centred on
    // it now. Without a parent the desktop places it.
    explicit QuestionDialog(QWidget* parent = nullptr);

    // Shows `text` (or, not editable and empty, the caption) under `caption` with the field in
    // `colour`, modally. Editable: the operator may type; not editable: the field is a centred,
    // disabled message. False at once when the dialog is already on screen.
    bool AskQuestion(const QString& caption, const QString& text, bool editable, Colour colour);

    // As AskQuestion, but the field starts empty with the dialog's own (empty) placeholder; the
    // caller's hint is not shown and `text` only matters when it is empty and the field is not
    // editable, which shows the caption. `unusedFlag` is accepted for the callers' sake.
    bool AskQuestionwithhint(const QString& caption, const QString& hint, const QString& text, bool editable,
                             bool unusedFlag, Colour colour);

    // The trimmed text of the field when the dialog last closed.
    const QString& Answer2quesrion() const { return answer_; }

    // Places the dialog centred on `anchor`'s window (see centredPosition()).
    void centreOn(const QWidget* anchor);

public slots:
    void ButtonYesClick();
    void ButtonNoClick();

protected:
    // The dialog opens with nothing focused; typing then goes into an editable field, so an
    // operator can type a call and press Enter without touching the mouse.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ask(const QString& caption, const QString& fieldText, const QString& placeholder, bool editable,
             Colour colour);

    QLabel* Image1_ = nullptr;
    QLineEdit* EdUsername_ = nullptr;
    // A message (a question that takes no typed answer) is shown whole here, wrapped over as
    // many lines as it needs; the field, which would cut it, is hidden then.
    QLabel* LabelMessage_ = nullptr;
    QPushButton* ButtonYes_ = nullptr;
    QPushButton* ButtonNo_ = nullptr;
    QString ownHint_; // the placeholder of AskQuestionwithhint: none so far
    QString answer_;
};

} // namespace qeb
