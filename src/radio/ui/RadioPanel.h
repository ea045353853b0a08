// The radios panel: one group per radio (GroupBoxR1, GroupBoxR2) with its frequency, mode and
// "Follow DX spots" boxes, and the choice of the active radio (Panel1activeradio holding
// RadioGroupactiveradio). The group captions and the two choices carry the rig types.
//
// The panel paints what the rig control client knows and says by signals what the operator
// chose. The main window places it in Panel1dxradio beside the cluster panel and, on the
// client's events, calls showRadio for that radio and radiohowhide with both radios' online
// state.
#pragma once

#include "core/SharedState.h"
#include "radio/RigClient.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace qeb {

class RadioPanel : public QWidget {
    Q_OBJECT
public:
    // Takes the "Follow DX spots" ticks and the active radio from `st`.
    explicit RadioPanel(SharedState& st, QWidget* parent = nullptr);

    // Radio `n` (1 or 2) as the client knows it: frequency and mode texts, "---" while the
    // radio is not online; the rig type captions its group and its choice.
    void showRadio(int n, const RadioData& data);
    // Shows radio 1's and radio 2's groups; radiosShown tells whether the panel has anything
    // to show.
    void radiohowhide(bool s1, bool s2);
    // Selects radio `n` as the active one and runs RadioGroupactiveradioClick (start-up).
    void setActiveRadio(int n);
    // The operator's choice: st.activeradio follows it, the active radio's boxes take
    // clactiveradio and the other's the window colour; activeRadioChosen tells the radio.
    void RadioGroupactiveradioClick();

    QString frequencyText(int n) const;
    QString modeText(int n) const;

signals:
    void activeRadioChosen(int radio);
    void copyFrequencyRequested(int radio); // "Copy Frequency to log entry panel"
    void radiosShown(bool anyShown);

private:
    struct Radio {
        QGroupBox* group = nullptr;
        QLineEdit* frequency = nullptr;
        QLineEdit* mode = nullptr;
        QCheckBox* follow = nullptr;
        QRadioButton* choice = nullptr;
    };
    void buildRadio(int n, const char* groupName, const char* frequencyName, const char* modeName, const char* followName);
    void showFrequencyMenu(int n, const QPoint& at);

    SharedState& st_;
    Radio radios_[2];
    QWidget* Panel1activeradio = nullptr;
    QGroupBox* RadioGroupactiveradio = nullptr;
    QButtonGroup* choices_ = nullptr;
};

} // namespace qeb
