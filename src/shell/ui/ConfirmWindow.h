// The timed confirmation: a message that closes itself after a number of seconds.
//
// One window serves the whole program and is reused: a new message while one is shown
// replaces the text and restarts the countdown. The operator can freeze the countdown by
// clicking the text or the bar below it; the window then stays until "Close". It never takes
// the keyboard from the window the operator is typing in.
#pragma once

#include "core/Colour.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace qeb {

class ConfirmWindow : public QWidget {
    Q_OBJECT
public:
    // `parent` is normally the main window; the confirmation stays above it.
    explicit ConfirmWindow(QWidget* parent = nullptr);

    // Shows `message` below an empty line in `colour`, in `fontSize` points (a negative size
    // is a height in pixels, 0 keeps the size), and counts `seconds` down.
    void showconfirm(const QString& message, int seconds, int fontSize, Colour colour);

    // Places the window centred on `anchor`'s window.
    void centreOn(const QWidget* anchor);

    // The seconds left, as shown in Label1.
    int Showtime() const { return showtime_; }

public slots:
    // One second of the countdown: shows the seconds left and closes at 0 or less.
    void Timer1Timer();
    // Stops the countdown, empties the window and hides it.
    void ButtonCloseClick();
    // A click on the text or the bottom bar: the countdown stops, the window stays.
    void freezeCountdown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* Memo1_ = nullptr;
    QWidget* Panel1_ = nullptr;
    QPushButton* ButtonClose_ = nullptr;
    QLabel* Label1_ = nullptr;
    QTimer* Timer1_ = nullptr;
    int showtime_ = 0;
};

} // namespace qeb
