#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace brannoc::app {

// The bar at the bottom of the page for finding text in it: the field finds as the player types,
// Enter and Shift+Enter (or the arrows) go to the next and the previous match, Esc closes it.
class FindBar : public QFrame {
    Q_OBJECT
  public:
    explicit FindBar(QWidget* parent);

    // Shows the bar with its text selected, ready to be typed over.
    void Open();
    QString text() const { return field_.text(); }
    // "2 of 7", or that nothing was found.
    void ShowMatches(int active, int total);

  signals:
    void find(const QString& text, bool backwards);
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Close();

    QLabel label_;
    QLineEdit field_;
    QToolButton previous_;
    QToolButton next_;
    QLabel matches_;
    QToolButton close_;
};

}  // namespace brannoc::app
