#pragma once

#include <QString>
#include <QUrl>

namespace brannoc::app {

// The scheme through which the engine is shown the data folder's pages: "brannoc://data/" and
// the file's path from the folder. A page is never opened as a file, so no page of the folder
// is a local document, and each gets the policy its kind needs.
inline constexpr const char* kServedScheme = "brannoc";
inline constexpr const char* kServedHost = "data";

// Must run before any Qt WebEngine object or profile exists.
void RegisterServedScheme();

// The two spellings of a page of the data folder: the core knows it by its "file:" address, as
// everywhere else, and only the engine loads the served one. The start page stays a file: it
// is Brannoc's own (or the player's), never a game's, and its forms post to the game.
class ServedFolder {
  public:
    // Nothing is served for an empty folder.
    explicit ServedFolder(const QString& dataFolder = {});

    const QString& folder() const { return folder_; }
    // The served URL of a file URL under the folder, other than the start page; any other URL
    // as it is.
    QUrl ToEngine(const QUrl& url) const;
    // The file URL of a served URL; any other URL as it is.
    QUrl ToCore(const QUrl& url) const;
    // The address as the core knows it, for an address the engine gives as text.
    QString ToCore(const QString& url) const;
    static bool IsServed(const QUrl& url);
    // Whether url is the data folder's start page, as a file.
    bool IsStartPage(const QUrl& url) const;
    // The path from the folder that a served URL names ("/"-separated, not yet checked).
    static QString RelativePathOf(const QUrl& url);

  private:
    QString folder_;  // absolute and clean, ending with "/"; empty when nothing is served
};

}  // namespace brannoc::app
