// "Rig control status": what the rig control client knows about each radio (frequency, mode,
// model, status), a field to tune a radio by hand, and the Hamlib version in use. It follows
// the client's events while it lives; "__" stands for a value not known yet.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qeb {

class RigClient;

class RigStatusWindow : public QWidget {
    Q_OBJECT
public:
    explicit RigStatusWindow(RigClient& client, QWidget* parent = nullptr);

    // Fills radio `n`'s values from the client (the client's events call these).
    void showModel(int n);
    void showStatus(int n);
    void showParams(int n);

private:
    struct Rig {
        QLabel* frequency = nullptr;
        QLabel* mode = nullptr;
        QLabel* model = nullptr;
        QLabel* status = nullptr;
        QLineEdit* newFrequency = nullptr;
        QPushButton* set = nullptr;
    };
    QWidget* buildRig(int n);
    void setClicked(int n);

    RigClient& client_;
    Rig rigs_[2];
    QLineEdit* softwareVersion_ = nullptr;
};

} // namespace qeb
