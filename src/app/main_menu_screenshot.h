#pragma once

#include <QString>

namespace brannoc::app {

class MainWindow;

// Once the start page is shown, opens the main menu as F1 would, waits until the page has been
// processed and drawn, saves a picture of the window to file and ends the application (exit
// code 0, or 1 when the picture could not be saved or the page never came).
void SaveMainMenuScreenshot(MainWindow& window, const QString& file);

}  // namespace brannoc::app
