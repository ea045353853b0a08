// The about box: the program's name, version and artwork. The same window is the splash
// window at start-up, which the start-up code shows and hides itself.
//
// It remembers where the operator put it in its own settings file (section "About", keys
// "width", "height", "top", "left"): read on every showing, written when it closes. Hiding it
// (the splash) writes nothing.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace qeb {

// The version as the about box shows it ("0.21.03").
QString programVersion();

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // `settingsPath` is the window's settings file (the station directory's
    // "zarozuzovo-about.ini"). `parent` is normally the main window; the box is centred on it.
    explicit AboutBox(const QString& settingsPath, QWidget* parent = nullptr);

    const QString& settingsPath() const { return settingsPath_; }

    // Every way of closing ends here: the bounds are written, then the box hides.
    void done(int result) override;

public slots:
    void ButtonCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readBounds();
    void writeBounds() const;

    QString settingsPath_;
    QLabel* LabelVersion_ = nullptr;
    QPushButton* ButtonClose_ = nullptr;
};

} // namespace qeb
