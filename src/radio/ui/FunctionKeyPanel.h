// The main window's function-key row (GroupBox11): the twelve message buttons with their
// context menu, the free-text field, "TX OFF" and the automatic calling mode. The keyboard's
// F1 to F12 send like the buttons wherever the focus is in the main window, and Esc stops
// what is being sent (while nothing is being sent Esc keeps its usual meaning).
//
// The panel paints FunctionKeys; the messages, the filling-in and the sending live there.
#pragma once

#include <QGroupBox>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;

namespace qeb {

class FunctionKeys;
struct SharedState;

class FunctionKeyPanel : public QGroupBox {
    Q_OBJECT
public:
    FunctionKeyPanel(SharedState& st, FunctionKeys& keys, QWidget* parent = nullptr);

    // F1 .. F12 and Esc in `window`.
    void bindKeys(QWidget* window);
    // The captions follow the call, the serial number and the exchange being worked.
    void SetFKCaptions();
    // "TX OFF" is shown for the CW methods that send.
    void SyncSpeedbuttonRXNow();
    // The one-second clock's share: a running automatic calling mode counts down.
    void DXpeditionZapp();

    void FKClick(int n);
    void SpeedButtonRXnowClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckBox10Click(bool on);
    void showAutoCall();
    void PopupMenufkPopup();
    void ComboBox2DblClick();

    SharedState& st_;
    FunctionKeys& keys_;
    QWidget* window_ = nullptr;
    std::array<QPushButton*, 12> FK{};
    QMenu* PopupMenufk = nullptr;
    QPushButton* SpeedButtonRXnow = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
};

} // namespace qeb
