#pragma once

#include <QPlainTextEdit>
#include <QWidget>
#include <cstdint>
#include <string>

namespace brannoc::app {

// The debug text window frmDebugString: the HTML of the page in view in one text box,
// txtStringDebug, that follows the window's size.
class DebugStringWindow : public QWidget {
    Q_OBJECT
  public:
    DebugStringWindow();

    // Shows the window without blocking the main one, puts the text into the box and selects
    // selectionLength characters (0 counts as 1) after the first selectionStart.
    void ShowDebugString(const std::string& text, std::int32_t selectionStart,
                         std::int32_t selectionLength);

    QPlainTextEdit& textBox() { return txtStringDebug_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPlainTextEdit txtStringDebug_;
};

}  // namespace brannoc::app
