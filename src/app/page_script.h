#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QWebEnginePage;

namespace brannoc::app {

// A text in the program's resources; a missing one is fatal, as it ships with the program.
QString ResourceText(const QString& path);

// Our page script: put into every top-level document as it is created, in our own script
// world, and called there with page text handed in as data.
class PageScript {
  public:
    using Answer = std::function<void(const QVariant& result)>;

    explicit PageScript(QWebEnginePage& page);
    PageScript(const PageScript&) = delete;
    PageScript& operator=(const PageScript&) = delete;

    // Runs a call of the script, which comes along if the page lacks it. No answer arrives
    // once closed or destroyed.
    void Run(const QString& call, Answer done);
    // The browser is going away: the page, which may outlive the script's users, still
    // answers its pending calls, and those answers must find nothing to do.
    void Close() { *open_ = false; }

  private:
    QWebEnginePage& page_;
    const QString source_;
    const std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
};

}  // namespace brannoc::app
