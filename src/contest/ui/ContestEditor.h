// The contest editor (FormCreatecontest, "Select/Create new contest"): picks a contest from
// the contest files or starts a new one, edits its definition, saves it, and with "Close"
// applies it: the main window shapes its entry panel for the contest, the contest's log is
// opened or created and the contest timing starts.
//
// The rules live in ContestEditorRules and ContestFile; this class wires them to the widgets.
// The editor works on its own copy of the contest (a working SharedState, ContestDefinition
// and ContestTiming, taken from the running contest each time it is shown): browsing, editing
// and saving never touch the running contest, which goes on logging with its rules and its
// log. Only "Close" copies the edited contest into the running one and applies it. The editor
// does not know the main window: what it needs of it comes through Host.
#pragma once

#include "contest/ContestEditorRules.h"
#include "contest/ContestTiming.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QAction;
class QPushButton;
class QSpinBox;

namespace qeb {

class Clock;
class DialogPort;
class TracePort;

class ContestEditor : public QWidget {
    Q_OBJECT
public:
    struct FileRequest {
        bool save = false;    // a save chooser (the name may be new)
        QString title;
        QString directory;    // ends in "/"
        QString proposedName; // the current name, without directory
    };

    // What the main window does for the editor.
    struct Host {
        // Shapes the entry panel, band list and multiplier display for the contest.
        std::function<void(bool serialNumbersShown, const QString& mode)> syncLogpanel;
        // Opens the log at `path` as the contest log when it exists, else creates it.
        std::function<void(const QString& path)> openOrCreateLog;
        // The multiplier file is no longer known to be there (FlagMultiplerFileExists := false).
        std::function<void()> forgetMultiplierFile;
        // A file chooser; answers the chosen full path or an empty text when cancelled. Left
        // empty, the desktop's file dialogs are used.
        std::function<QString(const FileRequest&)> chooseFile;
        // Shows the Cabrillo window (of the running contest and its log).
        std::function<void()> showCabrillo;
        // "Edit Contest file": the contest file in the plain-text editor. The name is re-rooted
        // in the contests directory, as the main window's command does with its own.
        std::function<void(QString& contestfile)> editContestFile;
        // "Access URL": the rules web address in the desktop's browser.
        std::function<void(const QString& url)> openRulesUrl;
        // "Help": the help page at the contest editor's topic.
        std::function<void()> help;
    };

    ContestEditor(SharedState& state, ContestDefinition& definition, ContestTiming& timing, const Clock& clock,
                  DialogPort& dialogs, TracePort& trace, QString settingsPath, Host host, QWidget* parent = nullptr);

    // Set before showing: true opens an empty editor for a new contest, false the contest list.
    bool flag_Newcontest = false;
    // Shows the editor in select mode (false) or new-contest mode (true).
    void showEditor(bool newContest);
    // At start-up: with flag_CarryonfromLastSession the editor opens in select mode on the
    // contest used last time, and that contest is applied (its log opened) so the operator
    // carries on where they left off. True when it opened.
    bool carryOnFromLastSession();

    // The contest as the editor shows it, not yet applied.
    const SharedState& working() const { return work_; }
    const ContestDefinition& workingDefinition() const { return workDef_; }

    // The list position of the contest last selected; kept in the settings file.
    int CurrentContest = 0;
    bool flagfirstime = true;

    // The commands.
    void FormShow();
    void ListBoxContestsClick();
    void SpeedButton1closeClick();  // "Close": apply the contest and close
    void SpeedButtonSave1Click();   // "Save Contest file"
    void SpeedButtonSaveAs2Click(); // "Save Contest file as"
    void SpeedButton4Click();       // "Open logbook"
    void ReloadContestFileClick();  // "Reload contest file"
    void Deletecontest1Click();
    // The caption of Deletecontest1 for the selected contest ("Delete " + name + " ?").
    void updateDeleteCaption();
    // Empties the editor and the definition (ClearAllData).
    void clearAll();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void connectFields();
    QLineEdit* periodEdit(PeriodField field) const;
    void periodFieldEdited(PeriodField field, const QString& text, bool typed);
    void stepClicked(bool end, bool up);
    void yearChosen(QComboBox* box);
    void nameConfirmed();
    void birthYearEdited(const QString& text);
    void birthMonthEdited(const QString& text);
    void birthDayEdited(const QString& text);
    void kindClicked(ExchangeKind kind, bool ticked);
    void showKindInput(ExchangeKind kind);
    void dupeClicked(DupeBox box, bool ticked);
    void showDupeBoxes(const DupeBoxRules& rules);
    void multiplierClicked(MultiplierBox box, bool ticked);
    void showMultiplierBoxes(const MultiplierBoxes& boxes);
    void timeBlockChanged(QSpinBox* box, int value, int limit, int& into);
    void chooseInto(QLineEdit* field, const QString& title, const QString& directory, QString& variable);
    void showDefinition();
    void fillContestList();
    bool save();
    // Makes the edited contest the running one: shapes the panel, opens its log, starts timing.
    void applyContest();
    void edited(); // the definition has changes not in the file
    QString choose(const FileRequest& request);
    void readSettings();
    void writeSettings();

    SharedState& live_;           // the running contest: changed only by applyContest
    ContestDefinition& liveDef_;
    ContestTiming& liveTiming_;
    SharedState work_;            // the contest being shown and edited
    ContestDefinition workDef_;
    ContestTiming workTiming_;
    SharedState& st_ = work_;
    ContestDefinition& def_ = workDef_;
    ContestTiming& timing_ = workTiming_;
    const Clock& clock_;
    DialogPort& dialogs_;
    TracePort& trace_;
    QString settingsPath_;
    Host host_;
    bool showing_ = false; // widgets being set from the definition: no handler runs

    QListWidget* ListBoxContests = nullptr;
    QAction* Deletecontest1 = nullptr;
    QLineEdit* EditContestName = nullptr;
    QComboBox* ComboBoxStartYear = nullptr;
    QComboBox* ComboBoxEndYear = nullptr;
    std::array<QLineEdit*, 10> period_{}; // indexed by PeriodField; the years are the combo boxes' editors
    QLineEdit* EditContestLog = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QComboBox* ComboBoxMode = nullptr;
    QCheckBox* CheckBoxSerialNumber = nullptr;
    QCheckBox* CheckBoxReport = nullptr;
    std::array<QCheckBox*, 7> kindBoxes_{}; // indexed by ExchangeKind (0 unused)
    QGroupBox* GroupBoxSpecific = nullptr;
    QLineEdit* Edit1 = nullptr;
    QGroupBox* GroupBoxDate = nullptr;
    QComboBox* ComboBoxYearAL = nullptr;
    QLineEdit* EditALMM = nullptr;
    QLineEdit* EditALDD = nullptr;
    QLabel* dateDash1_ = nullptr;
    QLabel* dateDash2_ = nullptr;
    QGroupBox* GroupBox4TimeBlocks = nullptr;
    QSpinBox* SpinEditTimeBlockHH = nullptr;
    QSpinBox* SpinEditTimeBlockMM = nullptr;
    std::array<QCheckBox*, 6> dupeBoxes_{};       // indexed by DupeBox
    QGroupBox* GroupBoxBands = nullptr;
    std::array<QCheckBox*, 10> bandBoxes_{};
    std::array<QCheckBox*, 5> multiplierBoxes_{}; // indexed by MultiplierBox
    MultiplierBoxes multipliers_;
    QSpinBox* SpinEditPointsPerQso = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QPushButton* SpeedButtonReload = nullptr;
};

} // namespace qeb
