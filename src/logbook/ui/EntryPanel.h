// The entry panel (Panel2logentry): where the operator types each contact. Keyboard first:
// Space jumps from the call to the received exchange (to the received number or the report
// when the contest has no exchange), from the report and the received number on to the
// exchange, from the frequency to the band, the band to the mode and the mode to the power;
// in the exchange, name and comment fields it is a blank, since their texts may hold blanks.
// Tab follows the field order, Enter logs when the operator has chosen so, and the call field
// has the focus after every logged QSO. Ctrl+W or Alt+W wipes the entry ("Clear entry"),
// Alt+F1 and Alt+F2 step the band down and up.
//
// The panel holds no rules of its own: it reads itself into an EntryFields, colours itself
// and remembers what was typed. Logging is the owner's business (logRequested()).
#pragma once

#include "core/Colour.h"
#include "logbook/EntryLogic.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

namespace qeb {

class DialogPort;
struct SharedState;

class EntryPanel : public QWidget {
    Q_OBJECT
public:
    EntryPanel(SharedState& state, DialogPort& dialogs, QWidget* parent = nullptr);
    ~EntryPanel() override;

    EntryFields fields() const;
    // Clears the call, name, comment and received exchange; `full` also the exchange sent, and
    // puts the frequency back to the first entry of its list (empty without a list). Reports,
    // band, mode, power and own serial number stay.
    void Resetentrydata(bool full);
    // Shapes the panel for a loaded contest: serial-number fields, exchange fields, bands.
    void SyncLogpanel(bool serialNumbersShown, const QString& mode);
    void SetLogpanelColours(Colour c);
    void setlogoptiondisplay(int field, bool on);
    // Applies the mode: adds it to the list when new, sets both reports for it.
    void ComboBoxModeClick();
    void focusCall();
    void focusField(EntryField field);

    // After a QSO was logged: the own serial number goes up; the call is remembered.
    void rememberCall(const QString& call);
    void setSerialSent(int n);
    int serialSent() const;
    void setSerialReceived(int n);
    void setMode(const QString& mode);
    void setPower(const QString& power);
    // Modes met in a log join the mode list.
    void addModes(const QStringList& modes);
    void setBand(const QString& band);
    // Sets the band and runs the band's handling, as a choice in the band field does.
    void chooseBand(const QString& band);
    void setCall(const QString& call);
    void setFrequencyList(const QStringList& frequencies);
    void setQsoCountText(const QString& text);
    // "Copy call to log panel": the call into the call field, and into its list when new.
    void copyCallIn(const QString& call);
    void setNameShown(bool shown);
    void setFrequencyShown(bool shown);
    bool frequencyShown() const;
    // Whether the call menu offers the cluster alert list (the cluster program is there).
    std::function<bool()> alertListShown;
    // A frequency from outside (a spot): into the field; with `handle`, as if double-clicked
    // (it joins the list and the QSOs on it are searched).
    void setFrequency(const QString& text, bool handle);
    void setExchangeSent(const QString& text);
    void setReceivedExchangeColour(Colour c);
    QStringList bandList() const; // the band field's list, in its order
    QString band() const;
    QString mode() const;
    bool serialsShown() const;

signals:
    void logRequested();         // "Log QSO", or Enter where logging on Enter is set
    void nonContestLogRequested();
    void callChanged(const QString& call);
    void bandChosen(const QString& band);
    void entryCleared(); // "Clear entry": the owner empties the prior contacts and the markers
    void findCallRequested(const QString& call);
    void exchangeChosen(const QString& exchange); // a click on the received exchange
    void findFrequencyRequested(const QString& frequency);
    void modeChosen(const QString& mode);                  // the mode field was set: the link program hears of it
    void alertListRequested(const QString& call);          // the call menu's cluster alert-list entry
    void findInLogbookRequested(const QString& call);      // the call menu's "Find ... in QEB Log"
    void sentFieldsChanged(); // the own serial number, the sent report or the sent exchange changed
    void tuneRequested(const QString& mhz); // a double click on a frequency that reads: tune the active radio

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* makeCombo(const char* objectName, const QStringList& items = {});
    void addTextToList(QComboBox* box);
    void CB_bandClick();
    // "Clear entry": the panel is wiped, the owner empties the prior contacts and markers.
    void SpeedButton19Click();
    // Alt+F1 (-1) / Alt+F2 (+1): the band field to the next lower / higher band of its list,
    // chosen as a click would; nothing at either end.
    void stepBand(int direction);
    void ComboBoxQSOChange(const QString& text);
    void ComboBoxFreqDblClick();
    void showCallMenu(const QPoint& at);
    void showFrequencyMenu(const QPoint& at);
    void showCaseMenu(QComboBox* box, const QPoint& at);
    void setExchangeCase(int mode);

    SharedState& st_;
    DialogPort& dialogs_;

    QComboBox* ComboBoxQSO = nullptr;
    QSpinBox* Spinedit_incomingqsonumber = nullptr;
    QLineEdit* incomingNumberEdit_ = nullptr; // the spin box's own line edit: it gets the clicks
    QComboBox* ComboBoxRx = nullptr;
    QComboBox* ComboBoxreportdata = nullptr;
    QComboBox* ComboBoxName = nullptr;
    QComboBox* ComboBoxFreq = nullptr;
    QSpinBox* SpinEdit_myQSOnumber = nullptr;
    QComboBox* ComboBoxtx = nullptr;
    QComboBox* ComboBoxtxdata = nullptr;
    QComboBox* ComboBoxComments = nullptr;
    QComboBox* CB_band = nullptr;
    QComboBox* ComboBoxMode = nullptr;
    QComboBox* cb_power = nullptr;
    QPushButton* SBlogit = nullptr;
    QPushButton* SpeedButton19 = nullptr;
    QLabel* LabelSBQSO = nullptr;
    QGroupBox* boxCall = nullptr;
    QGroupBox* boxReceived = nullptr;
    QGroupBox* boxSent = nullptr;
    QGroupBox* boxName = nullptr;
    QGroupBox* boxFreq = nullptr;
    QList<QGroupBox*> boxes_; // every box that takes the panel colour, "Exchange Sent" apart
    int exchangeCase_ = 1;    // 0 lower, 1 as typed, 2 upper
};

} // namespace qeb
