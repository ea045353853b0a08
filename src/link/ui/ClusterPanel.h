// The DX cluster panel (GroupBoxcluster, "DX Cluster"): the latest spot's frequency and call,
// the cluster program's filter tabs, and the context menus that carry a spot into the entry
// panel. It paints what ClusterSpotState decides and says by signals what the operator asked
// for; the main window connects them to the link, the entry panel and the radios.
#pragma once

#include "core/Colour.h"
#include "link/ClusterSpots.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QMenu;

namespace qeb {

class ClusterPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ClusterPanel(QWidget* parent = nullptr);

    // A spot arrives: shows call and frequency, and says what changed (the radios follow and
    // the call is looked up only when the frequency changed).
    ClusterSpotState::Change showSpot(const QString& call, double mhz);
    // A spot without a readable frequency: only the call changes.
    void showCall(const QString& call);
    // The cluster program's tab list replaces the filter choices; the first is selected.
    void showTabs(const QString& tabList);
    // The frequency box's background (a spot on the band being worked stands out).
    void setFrequencyColour(Colour colour);
    // The call box's background (the call is in the log, or not).
    void setCallColour(Colour colour);

    QString frequencyText() const;
    QString call() const;
    // The selected filter tab counted from 1, 0 when none.
    int filterPosition() const;
    const ClusterSpotState& state() const { return state_; }

signals:
    void filterTabChosen(int position);                            // ComboBox1Click
    void carryOver(const QString& frequency, const QString& call); // BitBtn1Click
    void copyCallToEntry(const QString& call);                     // CopycalltoLogpanel1Click
    void findCallInLog(const QString& call);                       // findcallinlog2Click
    void copyFrequencyToEntry(const QString& frequency);           // MenuItemRF1Click

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCallList();
    void PopupMenuClusterCallPopup(const QPoint& at);

    ClusterSpotState state_;
    QLineEdit* EditClusterFrequency = nullptr;
    QComboBox* ComboBoxclustercall = nullptr;
    QComboBox* ComboBox1 = nullptr;
};

} // namespace qeb
