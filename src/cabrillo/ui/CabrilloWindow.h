// The Cabrillo window: the header data of the contest entry (score, name, address, club,
// categories, soapbox), which header lines the contest requires, and the layout of the QSO
// lines; "Create Cabrillo log" writes the entry from the running contest's log.
//
// The window is a thin layer over the widget-free model (cabrillo/CabrilloSettings) and writer
// (cabrillo/CabrilloWriter, cabrillo/CabrilloCheck). It is read afresh from its two files each
// time it is shown (the station's own data from the window file, the contest's layout from the
// contest file's "Cabrillo" section) and writes both back each time it closes, however it is
// closed. It always works on the running contest and the log in the main window's view.
#pragma once

#include "cabrillo/CabrilloSettings.h"
#include "core/Colour.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace qeb {

class DialogPort;
class LogGrid;
class TracePort;
struct SharedState;

class CabrilloWindow : public QWidget {
    Q_OBJECT
public:
    struct Host {
        // The save chooser: answers the chosen path, or an empty text when cancelled. Left
        // empty, the desktop's file dialog is used.
        std::function<QString(const QString& title, const QString& directory, const QString& proposedName)> chooseFile;
        // Opens the help page at the Cabrillo topic.
        std::function<void()> help;
        // The score the log claims now (QSOs x multipliers x points): proposed when the
        // window opens with no claimed score.
        std::function<QString()> proposedScore;
    };

    CabrilloWindow(SharedState& state, const LogGrid& log, DialogPort& dialogs, TracePort& trace, Host host,
                   QWidget* parent = nullptr);

    // "Create Cabrillo log": checks the entry, asks for the file and writes it.
    void BitBtn1Click();
    // "Close": offers to write the file when it was not written, then closes.
    void BitBtnCloseClick();
    // The cancel button: closes without asking.
    void BitBtnCancelClick();

    // True once the latest "Create Cabrillo log" of this run wrote the whole file.
    bool flag_cabrillo_written = false;
    // The full path of the file written last.
    QString Cabrillofilename;

    const CabrilloHeader& header() const { return header_; }
    const CabrilloLayout& layout() const { return layout_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void FormShow();
    void askForCallsign();
    void showHeader();
    void collectHeader();
    void saveSettings();
    void Setcolumncontrols();
    void setdefaultcolours(Colour notRequired, Colour required);
    void colourRequired(int box);
    void SetEdit2();
    bool writeFile();

    SharedState& st_;
    const LogGrid& log_;
    DialogPort& dialogs_;
    TracePort& trace_;
    Host host_;
    CabrilloHeader header_;
    CabrilloLayout layout_;
    bool flag_FirstTime = true;
    bool showing_ = false; // controls being filled: their handlers store nothing
    Colour clcabrilloconfigured = 0;
    Colour clcabrilloconfiguredNot = 65535;

    QLineEdit* EditMyCall = nullptr;
    QLineEdit* EditScore = nullptr;
    QLineEdit* Editcabrillofilename = nullptr;
    QPlainTextEdit* Memosoapbox = nullptr;
    QLineEdit* EditContest = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* Editemailaddress = nullptr;
    QCheckBox* CheckBoxtest = nullptr;
    QLineEdit* EditClub = nullptr;
    QLineEdit* EditLocation = nullptr;
    QLineEdit* EditOperators = nullptr;
    QLineEdit* EditMYGrid = nullptr;
    std::array<QLineEdit*, 6> address_{}; // EditAddress1, EditAddress2, EditCity, EditState, EditPostcode, EditCountry
    std::array<QComboBox*, 8> categories_{}; // in the order of kCategories (.cpp)
    std::array<QCheckBox*, 13> required_{};  // in the order of kRequired (.cpp)
    std::array<QSpinBox*, 13> positions_{};  // 1..12
    std::array<QCheckBox*, 13> req_{};       // 1..12
    QSpinBox* SpinEdit1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
};

} // namespace qeb
