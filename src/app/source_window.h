#pragma once

#include <QPlainTextEdit>
#include <QWidget>

namespace brannoc::app {

// "View page source": the page's markup as plain text in a read-only window of its own, never
// rendered.
class SourceWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SourceWindow(QWidget* parent);
    void ShowSource(const QString& address, const QString& source);
    QString source() const { return text_.toPlainText(); }

  private:
    QPlainTextEdit text_;
};

}  // namespace brannoc::app
