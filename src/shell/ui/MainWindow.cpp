#include "shell/ui/MainWindow.h"

namespace qeb {

MainWindow::MainWindow(SharedState& state, QWidget* parent) : QMainWindow(parent), st_(state)
{
    setObjectName(QStringLiteral("FormMain"));
    resize(st_.window.width, st_.window.height);
    updateCaption();
}

void MainWindow::updateCaption()
{
    setWindowTitle(st_.Mycall + QStringLiteral("'s ") + kVersionTitle);
}

} // namespace qeb
