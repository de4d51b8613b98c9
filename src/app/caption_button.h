#pragma once

#include <QPushButton>

namespace brannoc::app {

// A push button whose caption wraps onto further lines when the button is too narrow for it,
// as "Battle Reports" must on a button one inch wide.
class CaptionButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brannoc::app
