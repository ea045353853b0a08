// The program's main window. For now an empty frame with the program's caption; the entry
// panel, log view and menus are added by their own modules.
#pragma once

#include "core/SharedState.h"

#include <QMainWindow>

namespace qeb {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(SharedState& state, QWidget* parent = nullptr);

    // Caption: own call + "'s " + program and version.
    void updateCaption();

private:
    SharedState& st_;
};

} // namespace qeb
