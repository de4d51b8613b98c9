/*
 * Builds the fixed figures of the three demo mages and answers questions about them. MakeMages
 * fills each DemoMage field by field with small helpers for buildings, units, offers and items.
 * DemoMages keeps the result in a function-local static, built on first use and shared by every
 * later caller, and MageOnServer returns pointers into that vector. MageAfter copies a mage and
 * moves only its turn count on with the time since the demo started.
 */
#include "demo/demo_mages.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace brannoc::demo {

namespace {

// A linear search by exact name where the first match wins; a name missing from the table, or an
// empty table, counts as 0 rather than failing.
long long CountOf(const std::vector<DemoBuilding>& buildings, std::string_view name) {
    const auto found = std::find_if(buildings.begin(), buildings.end(),
                                    [&](const DemoBuilding& b) { return b.name == name; });
    return found == buildings.end() ? 0 : found->count;
}

// The building table lists two buildings per row in this order; the report's readers rely on
// the markets being the second and the barriers the eighth entry.
std::vector<DemoBuilding> Buildings(long long farms, long long markets, long long workshops,
                                    long long guardTowers, long long libraries, long long temples,
                                    long long manaWells, long long barriers, long long barracks,
                                    long long watchtowers) {
    // All ten parameters are long long, so two arguments swapped at a call site still compile and
    // silently put figures under the wrong building names.
    return {{"Farms", farms},          {"Markets", markets},
            {"Workshops", workshops},  {"Guard Towers", guardTowers},
            {"Libraries", libraries},  {"Temples", temples},
            {"Mana Wells", manaWells}, {"Barriers", barriers},
            {"Barracks", barracks},    {"Watchtowers", watchtowers}};
}

// Each unit helper fixes the plural and singular names, realm and kind in DemoUnit's field order,
// leaving only the count to the caller.
DemoUnit Pikemen(long long n) {
    return {"Pikemen", "Pikeman", "Neutral", "Melee", n};
}
DemoUnit Archers(long long n) {
    return {"Archers", "Archer", "Neutral", "Ranged", n};
}
DemoUnit Mercenaries(long long n) {
    return {"Mercenaries", "Mercenary", "Neutral", "Melee", n};
}
DemoUnit Pegasi(long long n) {
    return {"Pegasi", "Pegasus", "Order", "Flying", n};
}
DemoUnit KnightsTemplar(long long n) {
    return {"Knights Templar", "Knight Templar", "Order", "Melee", n};
}
DemoUnit Liches(long long n) {
    return {"Liches", "Lich", "Death", "Magic", n};
}
DemoUnit Succubi(long long n) {
    return {"Succubi", "Succubus", "Chaos", "Flying", n};
}
DemoUnit LizardMen(long long n) {
    return {"Lizard Men", "Lizard Man", "Nature", "Ranged", n};
}
DemoUnit CreepingVines(long long n) {
    return {"Creeping Vines", "Creeping Vines", "Nature", "Melee", n};
}

// The stack's cost is count times unit price, taken in long long: Offer("Archers", "Archer", 40,
// 32) costs 1280.
DemoOffer Offer(std::string plural, std::string singular, long long count, long long unitCost) {
    return {std::move(plural), std::move(singular), count, count * unitCost};
}

// Each item helper fixes the name, description and least price for one; the argument is how many
// the mage holds.
DemoItem RingOfPlenty(long long n) {
    return {"Ring of Plenty", "Every market brings a little more geld.", n, 1500};
}
DemoItem ScrollOfHaste(long long n) {
    return {"Scroll of Haste", "Your army strikes first in the next battle.", n, 250};
}
DemoItem ManaPotion(long long n) {
    return {"Mana Potion", "Restores magic power at once.", n, 400};
}
DemoItem OrbOfSeeing(long long n) {
    return {"Orb of Seeing", "Shows the army of another mage.", n, 2200};
}
DemoItem DragonScaleShield(long long n) {
    return {"Dragon Scale Shield", "Fortresses hold twice as long.", n, 5000};
}

// Filled in the order DemoMages promises, app, blitz, guild, and each mage is copied into the
// returned vector.
std::vector<DemoMage> MakeMages() {
    DemoMage app;
    app.serverKey = "app";
    app.serverName = "Apprentice Server";
    app.name = "Tamsin";
    app.password = "tamsin-demo";
    app.number = 5;
    app.rank = 38;
    app.power = 112480;
    app.land = 60;
    app.items = 2;
    // minutesPerTurn stays 0 for this mage, so MageAfter leaves its 23 turns as they are however
    // long the demo runs.
    app.turnsLeft = 23;
    app.turnsUsed = 118;
    app.allies = 0;
    app.geld = 45300;
    app.mana = 3150;
    app.maxMana = 4000;
    app.manaPerTurn = 150;
    app.population = 9000;
    app.maxPopulation = 12000;
    app.forts = 1;
    app.spellLevel = 4;
    // Markets() reads 12 and Barriers() 2 from this call, through the names Buildings gives each
    // position.
    app.buildings = Buildings(18, 12, 8, 4, 5, 3, 6, 2, 1, 1);
    app.army = {Pikemen(150), Archers(90), LizardMen(60), CreepingVines(45), Pegasi(8)};
    app.heroes = {{"Pell", "Scout", 2, 2400, "SWIFT", {"LORE Level 1"}}};
    app.swordsOffers = {Offer("Pikemen", "Pikeman", 60, 25), Offer("Archers", "Archer", 40, 32)};
    app.spawnOffers = {Offer("Sprites", "Sprite", 50, 45),
                       Offer("Creeping Vines", "Creeping Vines", 120, 18)};
    app.itemList = {RingOfPlenty(1), ManaPotion(1)};
    app.spellsAffecting = {"Fertile Soil (6 turns left)"};
    // The chronicle runs newest first and repeats the name and number set above, so changing
    // either means changing these texts too.
    app.chronicle = {
        {"2 hours ago", "Tamsin (#5) cast Fertile Soil on her own domain."},
        {"9 hours ago", "Tamsin (#5) recruited 40 Pikemen."},
        {"1 day ago", "Tamsin (#5) joined the Apprentice Server."},
    };

    DemoMage blitz;
    blitz.serverKey = "blitz";
    blitz.serverName = "Blitz";
    blitz.name = "Vessa";
    blitz.password = "vessa-demo";
    blitz.number = 12;
    blitz.rank = 12;
    blitz.power = 5493150;
    blitz.land = 1650;
    blitz.items = 31;
    // One turn short of full: the turns-full notification comes five minutes into the demo.
    blitz.turnsLeft = 199;
    // Traced through MageAfter: at 299 seconds 299 / 300 gives 0 turns and 199 stays; at 300
    // seconds it is 200, and the maxTurns cap keeps it there.
    blitz.minutesPerTurn = 5;
    blitz.maxTurns = 200;
    blitz.turnsUsed = 8765;
    blitz.allies = 5;
    blitz.geld = 12500000;
    blitz.mana = 150400;
    blitz.maxMana = 200000;
    blitz.manaPerTurn = 4800;
    blitz.population = 310000;
    blitz.maxPopulation = 360000;
    blitz.forts = 40;
    blitz.spellLevel = 41;
    blitz.buildings = Buildings(400, 420, 160, 110, 90, 80, 140, 120, 70, 60);
    blitz.army = {Mercenaries(5400), Archers(3200), LizardMen(2600), KnightsTemplar(900),
                  Succubi(410),      Pegasi(350),   Liches(180)};
    blitz.heroes = {
        {"Morrow", "Warlord", 18, 168400, "FEARLESS", {"VALOR Level 12", "TACTICS Level 4"}},
        {"Ysolde", "Seer", 9, 43500, "NOBATTLE", {"TRADING Level 10"}}};
    blitz.swordsOffers = {Offer("Mercenaries", "Mercenary", 1200, 65),
                          Offer("Archers", "Archer", 900, 32),
                          Offer("Knights", "Knight", 300, 160)};
    blitz.spawnOffers = {Offer("Vampires", "Vampire", 25, 1150),
                         Offer("Wraiths", "Wraith", 80, 300),
                         Offer("Skeletons", "Skeleton", 500, 30)};
    // These counts, 4 + 9 + 12 + 2 + 4, add up to the 31 set as blitz.items.
    blitz.itemList = {RingOfPlenty(4), ScrollOfHaste(9), ManaPotion(12), DragonScaleShield(2),
                      OrbOfSeeing(4)};
    blitz.spellsAffecting = {"Haste (3 turns left)", "Mana Shield (12 turns left)",
                             "Blood Pact (1 turn left)"};
    blitz.chronicle = {
        {"12 minutes ago", "Vessa (#12) pillaged Orlen (#77) and took 38 land."},
        {"40 minutes ago", "Vessa (#12) repelled a siege by Kargath (#3)."},
        {"3 hours ago", "Vessa (#12) summoned 120 Succubi."},
        {"1 day ago", "Vessa (#12) allied with Brisk (#40)."},
    };

    DemoMage guild;
    guild.serverKey = "guild";
    guild.serverName = "Guild Server";
    guild.name = "Dornwick";
    guild.password = "dornwick-demo";
    guild.number = 347;
    guild.rank = 57;
    guild.power = 1362480;
    guild.land = 480;
    guild.items = 14;
    guild.turnsLeft = 57;
    guild.turnsUsed = 1043;
    guild.allies = 3;
    guild.geld = 2345678;
    guild.mana = 48250;
    guild.maxMana = 60000;
    guild.manaPerTurn = 1200;
    guild.population = 96000;
    guild.maxPopulation = 120000;
    guild.forts = 12;
    guild.spellLevel = 24;
    guild.buildings = Buildings(120, 140, 45, 30, 25, 20, 40, 35, 15, 10);
    guild.army = {Pikemen(1200), Archers(850), KnightsTemplar(240),
                  Pegasi(120),   Liches(35),   CreepingVines(600)};
    guild.heroes = {{"Aldric the Grey",
                     "Archmage",
                     12,
                     74300,
                     "NOBATTLE",
                     {"TRADING Level 3", "LORE Level 2"}}};
    guild.swordsOffers = {Offer("Pikemen", "Pikeman", 400, 25), Offer("Archers", "Archer", 250, 32),
                          Offer("Knights", "Knight", 60, 160),
                          Offer("Catapults", "Catapult", 12, 240)};
    guild.spawnOffers = {Offer("Treants", "Treant", 20, 650), Offer("Dryads", "Dryad", 40, 260),
                         Offer("Giant Spiders", "Giant Spider", 30, 310)};
    guild.itemList = {RingOfPlenty(3), ScrollOfHaste(6), ManaPotion(4), OrbOfSeeing(1)};
    guild.spellsAffecting = {"Mana Shield (8 turns left)", "Fertile Soil (20 turns left)"};
    guild.chronicle = {
        {"35 minutes ago", "Dornwick (#347) cast Fireball on Karth (#211)."},
        {"5 hours ago", "Dornwick (#347) held off a regular attack by Sable (#90)."},
        {"20 hours ago", "Dornwick (#347) built 12 Markets."},
        {"2 days ago", "Dornwick (#347) declared war on the guild of Sable (#90)."},
    };

    return {app, blitz, guild};
}

}  // namespace

// Both look the building up by name, not by position, so renaming its row makes them return 0.
long long DemoMage::Markets() const {
    return CountOf(buildings, "Markets");
}
long long DemoMage::Barriers() const {
    return CountOf(buildings, "Barriers");
}

// The 0LL start makes the sum long long; an empty army gives 0, and Dornwick's gives 1200 + 850 +
// 240 + 120 + 35 + 600 = 3045.
long long DemoMage::UnitTotal() const {
    return std::accumulate(army.begin(), army.end(), 0LL,
                           [](long long sum, const DemoUnit& u) { return sum + u.count; });
}

// C++ runs the initialization once even when the first calls race from several threads; every
// caller then shares this one vector.
const std::vector<DemoMage>& DemoMages() {
    static const std::vector<DemoMage> mages = MakeMages();
    return mages;
}

// Works on a copy, so the shared mage is never changed. Whole turns are counted by integer
// division: with 5 minutes per turn, 720 seconds give 720 / 300 = 2, and Vessa's 199 + 2 is capped
// at 200. A sinceStart of zero or less, or a minutesPerTurn of 0, returns the copy unchanged.
DemoMage MageAfter(const DemoMage& mage, std::chrono::seconds sinceStart) {
    DemoMage now = mage;
    if (mage.minutesPerTurn > 0 && sinceStart.count() > 0) {
        const long long filled = sinceStart.count() / (60LL * mage.minutesPerTurn);
        // The sum is clamped to maxTurns in long long before the cast narrows it to int.
        now.turnsLeft =
            static_cast<int>(std::min<long long>(mage.maxTurns, mage.turnsLeft + filled));
    }
    return now;
}

// The key must match exactly; the pointer points into DemoMages' static vector and is not to be
// freed.
const DemoMage* MageOnServer(std::string_view serverKey) {
    for (const DemoMage& mage : DemoMages()) {
        if (mage.serverKey == serverKey) {
            return &mage;
        }
    }
    return nullptr;
}

}  // namespace brannoc::demo
