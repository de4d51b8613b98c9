#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/dialogs.h"

namespace brannoc::app {

// Message and input boxes as modal Qt dialogs over the main window.
class QtDialogs : public brannoc::Dialogs {
  public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    MessageResult MessageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons, MessageIcon icon) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer, bool masked) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace brannoc::app
