/*
 * Reads the main menu page into the current mage and adds a box of links to it. ReadMainMenu
 * identifies the mage, then reads each figure with ReadAfterLabel; each search starts where the
 * previous figure ended, so the labels must appear in that order. After the allies figure, it
 * inserts MainMenuBox below the table holding the war.cgi link and reads the turns. GetMain wraps
 * the whole reading and turns a failure into a saved copy of the page, an error log entry and a
 * message box.
 */
#include "pages/main_menu_page.h"

#include "files/error_log.h"
#include "pages/page_context.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_edit.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

// A figure read after its label: past the label, the next ">" and the next ">" again, the
// figure runs up to the terminator.
struct Figure {
    std::string text;
    Pos start = 0;       // first character of the figure
    Pos terminator = 0;  // position of the terminator, the new search position
};

// Example: in Ranking</td><td>42< the two ">" are those of </td> and <td>, so the figure text is
// 42; each missing landmark goes to Require with a name for the step.
Figure ReadAfterLabel(const std::string& page, const std::string& label, Pos from,
                      const std::string& terminator = "<") {
    const Pos labelAt = Require(Find(page, label, from), label);
    const Pos first = Require(Find(page, ">", labelAt), label + " >");
    const Pos second = Require(Find(page, ">", first + 1), label + " >>");
    Figure figure;
    figure.start = second + 1;
    figure.terminator = Require(Find(page, terminator, figure.start), label + " " + terminator);
    figure.text = Between(page, figure.start, figure.terminator);
    return figure;
}

std::string MainMenuBox(const MainMenuContext& context, const std::string& note) {
    // The note is inserted as stored, and the chronicle links carry the mage's number for 1, 24
    // and 72 hours.
    const std::string& nl = context.NewLine;
    const std::string number = std::to_string(context.CurrentMage.Number);
    return "<table class='left' width='100%'>" + nl + "<tr>" +
           "<td colspan='2' class='center'><a class='larger bold brighter section' "
           "href='prog:special'>SPECIAL</a></td>" +
           nl + "</tr>" + nl + "<tr class='smaller darker'>" + nl + "<td>My Chronicle:</td>" +
           "<td class='right'>" + nl + "<a href=newsresult.cgi?from=1&during=1&number=" + number +
           ">1h</a>" + nl + "   <a href=newsresult.cgi?from=24&during=24&number=" + number +
           ">24h</a>" + nl + "   <a href=newsresult.cgi?from=72&during=72&number=" + number +
           ">72h</a></td></tr>" + nl +
           "<tr class='small'><td><a class='linkToPage' href='prog:powerbreakdown'>Power "
           "Breakdown</a></td></tr>" +
           nl +
           "<tr class='small'><td><a class='linkToPage' href='prog:note'>Edit "
           "Note:</a></td></tr>" +
           nl + "<tr class='smaller darker'><td>" + note + "</td></tr></table>";
}

void ReadMainMenu(MainMenuContext& context, std::string& page) {
    // An executed or meditating mage's page is left as it is, and no figure is read.
    if (FindAnyCase(page, "You have been excecuted.") > 0 ||
        FindAnyCase(page, "You are in meditation") > 0) {
        return;
    }
    MageStatus& mage = context.CurrentMage;

    // Identity: the name runs from the last ">" before " (#" to it, the number up to ")".
    const Pos hash = Require(Find(page, " (#"), " (#");
    const Pos nameStart = FindLast(page, ">", hash) + 1;
    const std::string name = Between(page, nameStart, hash);
    const Pos close = Require(Find(page, ")", hash + 3), " (#...)");
    // Example: ">Dornwick (#1234)" gives the name Dornwick and the number 1234; hash + 3 skips "
    // (#".
    const std::int32_t number = ToInt32(Between(page, hash + 3, close));
    // A changed name or a changed number makes the mage current again, before any figure of this
    // page is stored.
    if (number != mage.Number || name != mage.Name) {
        context.openMageRecords(name, number);
    }
    Pos pos = close;

    // Each figure's terminator becomes the next search start, so a label is only found after the
    // figure before it.
    Figure figure = ReadAfterLabel(page, "Ranking", pos);
    mage.Rank = ToInt16(figure.text);
    pos = figure.terminator;

    figure = ReadAfterLabel(page, "Net Power", pos);
    mage.Power = ToInt32(figure.text);
    pos = figure.terminator;

    figure = ReadAfterLabel(page, "Magic Power", pos);
    mage.Mana = ToSingle(figure.text);
    // The bracketed figure "( n )" after Magic Power is sought from the mana figure's start and
    // read between the inner blanks.
    const Pos bracket = Require(Find(page, "( ", figure.start), "( ");
    const Pos bracketEnd = Require(Find(page, " )", bracket), " )");
    mage.ManaBracket = ToSingle(Between(page, bracket + 2, bracketEnd));
    pos = bracketEnd;

    figure = ReadAfterLabel(page, "ITEM", pos);
    mage.Items = ToInt32(figure.text);
    pos = figure.terminator;

    // Only a landmark: the land figures follow the chronicle link.
    const Pos chronicle = Require(FindAnyCase(page, "chronicle terra", pos), "chronicle terra");
    FindAnyCase(page, "</td>", chronicle);

    figure = ReadAfterLabel(page, "LAND", pos);
    mage.Land = ToInt32(figure.text);
    pos = figure.terminator;

    figure = ReadAfterLabel(page, "FORTRESS", pos);
    mage.Forts = ToInt16(figure.text);
    pos = figure.terminator;

    figure = ReadAfterLabel(page, "GELD", pos);
    mage.Geld = ToSingle(figure.text);
    pos = figure.terminator;

    // Population is read up to "/", and the maximum from after "/" to the next "<": "1200/5000<"
    // gives 1200 and 5000.
    figure = ReadAfterLabel(page, "POPULATION", pos, "/");
    mage.Population = ToSingle(figure.text);
    const Pos populationEnd = Require(Find(page, "<", figure.start), "POPULATION <");
    mage.MaxPopulation = ToSingle(Between(page, figure.terminator + 1, populationEnd));
    pos = figure.terminator;

    figure = ReadAfterLabel(page, "ALLIED MAGES", pos);
    mage.Allies = ToInt16(figure.text);
    const Pos turnsAnchor = figure.terminator;

    const Pos war = FindAnyCase(page, "war.cgi", figure.start);
    const Pos tableEnd = Require(FindAnyCase(page, "</table>", war), "war.cgi </table>");
    // The note is kept per server in the settings and is empty when none was saved; the box goes
    // right after the "</table>" that follows the war.cgi link.
    const std::string note =
        context.settings.Read(kSettingsApplication, context.ServerKey, "Note", "");
    InsertTextInPlace(page, MainMenuBox(context, note), tableEnd + 8);

    const Pos available = Find(page, " turn(s) available", turnsAnchor);
    // Turns left run from the last ">" before " turn(s) available" up to it; turns used run from
    // the last ". " before " turn(s) used".
    mage.TurnsLeft = ToInt16(Between(page, FindLast(page, ">", available) + 1, available));
    const Pos used = Find(page, " turn(s) used", available);
    mage.TurnsUsed = ToInt32(Between(page, FindLast(page, ". ", used) + 2, used));
}

}  // namespace

void GetMain(MainMenuContext& context, std::string& pageText) {
    try {
        ReadMainMenu(context, pageText);
    } catch (...) {
        const FailureInfo failure = DescribeCurrentException();
        // missing keeps what the reading could not find; the page is saved as ErrorMain.html, the
        // file the box asks to be sent with Error.txt.
        context.missing = failure.missing;
        SaveErrorCompanion(pageText, "ErrorMain.html", context.RecordsPath, context.records);
        AppendErrorEntry(
            ErrorStamp(context.clock) + " GetMain-" + failure.description + context.NewLine,
            context.RecordsPath, context.records);
        context.dialogs.MessageBox(
            "Error - email ErrorMain.html and Error.txt to " + context.SupportAddress,
            failure.description, MessageButtons::Ok, MessageIcon::Critical);
    }
}

}  // namespace brannoc
