/*
 * Builds the fixed word pools the test data generator draws names, streets, team sections and
 * colours from. Each accessor keeps its vector as a function-local static, so the list is
 * converted from UTF-8 once, on the first call, and the same vector is handed back by reference
 * after that. The pools keep their listed order. Apostrophes, spaces and letters beyond ASCII are
 * there on purpose. StreetNames picks one of four pools from a country code and falls back to a
 * general pool for any code it does not know.
 */
#include "TestDataNames.h"

namespace TestDataNames {

namespace {
// Converts each literal from UTF-8 into a QString and keeps the order of the list. Reserving the
// full size first means the vector is allocated once. An empty list would give an empty vector,
// and a caller that picks an entry by index would then have nothing to pick from.
std::vector<QString> Words(std::initializer_list<const char*> words) {
    std::vector<QString> result;
    result.reserve(words.size());
    for (const char* word : words)
        result.push_back(QString::fromUtf8(word));
    return result;
}
} // namespace

const std::vector<QString>& MaleFirstNames() {
    // A local static is set up once, on the first call, and C++ makes that setup thread-safe. The
    // returned reference stays valid for the rest of the run, so a caller may keep it instead of
    // calling again.
    static const std::vector<QString> names = Words({
        "Erik",   "Anders",  "Mikael", "Jonas",   "Patrik",    "Fredrik",  "Mattias",  "Björn",
        "Åke",    "Göran",   "Lars",   "Per",     "Johan",     "Oskar",    "Elias",    "Hugo",
        "Noah",   "William", "Liam",   "Lucas",   "Axel",      "Viggo",    "Måns",     "Sören",
        "Jari",   "Mikko",   "Juha",   "Väinö",   "Matti",     "Pekka",    "Ola",      "Øyvind",
        "Søren",  "Jens",    "Jörg",   "Jürgen",  "Stefan",    "Łukasz",   "Paweł",    "Jiří",
        "Tomáš",  "Dmitrij", "Sergej", "Ólafur",  "Guðmundur", "José",     "François", "Jérôme",
        "Luca",   "Matteo",  "Seán",   "Patrick", "Michael",   "James",    "Robert",   "David",
        "Kevin",  "Ryan",    "Tyler",  "Brandon", "Connor",    "Mohammed", "Ali",      "Emir",
        "Zoltán", "Ádám",    "Goran",  "Nikola",  "Dragan",    "Andrés",   "João",     "Çağlar",
    });
    return names;
}

const std::vector<QString>& FemaleFirstNames() {
    static const std::vector<QString> names = Words({
        "Anna",     "Maria",  "Karin",   "Sara",     "Emma",     "Ebba",      "Åsa",
        "Märta",    "Linnéa", "Ingrid",  "Sofia",    "Elin",     "Maja",      "Alva",
        "Saga",     "Wilma",  "Ida",     "Frida",    "Moa",      "Tuula",     "Päivi",
        "Aino",     "Sanna",  "Kirsi",   "Sigrid",   "Ragnhild", "Solveig",   "Mette",
        "Birgit",   "Jana",   "Zoë",     "Chloé",    "Hélène",   "Agnieszka", "Małgorzata",
        "Kateřina", "Olga",   "Natalja", "Sigríður", "Guðrún",   "María",     "Inés",
        "Giulia",   "Chiara", "Siobhán", "Aoife",    "Emily",    "Jessica",   "Ashley",
        "Megan",    "Hannah", "Olivia",  "Fatima",   "Leyla",    "Ayşe",      "Réka",
        "Jelena",   "Ivana",  "Ana",     "Beatriz",  "Linn",     "Tove",      "Nora",
    });
    return names;
}

// Any caller that picks by position gets a different word if an entry here is added, removed or
// moved. The same seed would then no longer give the same names.
const std::vector<QString>& LastNames() {
    static const std::vector<QString> names = Words({
        "Andersson",  "Johansson", "Karlsson",  "Nilsson",    "Eriksson",     "Larsson",
        "Olsson",     "Persson",   "Svensson",  "Gustafsson", "Lindqvist",    "Åkerlund",
        "Söderström", "Björkman",  "Öberg",     "Nyström",    "Hägglund",     "Sjöberg",
        "Lindström",  "Engström",  "Holmström", "Bäckström",  "Ådahl",        "Lövgren",
        "Virtanen",   "Korhonen",  "Mäkinen",   "Nieminen",   "Hämäläinen",   "Järvinen",
        "Hansen",     "Pedersen",  "Sørensen",  "Østergaard", "Johannessen",  "Müller",
        "Schröder",   "Groß",      "Weiß",      "Köhler",     "Nowak",        "Wójcik",
        "Kowalczyk",  "Dvořák",    "Novotný",   "Černý",      "Kovačević",    "Petrović",
        "Ivanov",     "Smirnov",   "Jónsson",   "Þórsson",    "García",       "Fernández",
        "Núñez",      "Gonçalves", "Rossi",     "Dell'Acqua", "D'Angelo",     "Lefèvre",
        "Dubois",     "O'Brien",   "O'Neill",   "O'Sullivan", "McCarthy",     "Murphy",
        "Smith",      "Johnson",   "Williams",  "Brown",      "Miller",       "Davis",
        "Nguyen",     "Kim",       "N'Diaye",   "Yılmaz",     "Öztürk",       "Nagy",
        "Szabó",      "Horváth",   "Tanaka",    "de la Cruz", "van der Berg", "d'Artois",
    });
    return names;
}

const std::vector<QString>& NickNames() {
    static const std::vector<QString> names = Words({
        "Lillen",  "Bamse",  "Åke",    "Mackan", "Jocke",  "Zlatte",   "Bubba",  "Ziggy",
        "Tjocken", "Flisan", "Lasse",  "Kalle",  "Pelle",  "Masse",    "Frasse", "Sötnos",
        "Rocket",  "Ace",    "Smiley", "Doc",    "Big Mo", "Li'l Joe", "Ö-boy",  "Nalle",
    });
    return names;
}

// All four pools are built on the first call, whatever code is passed, and each later call only
// compares strings. The comparison is exact and case-sensitive. For example, "SE" returns the
// Swedish pool, while "se" or "SWE" falls through to the general pool.
const std::vector<QString>& StreetNames(const QString& countryCode) {
    static const std::vector<QString> swedish = Words({
        "Storgatan",
        "Kungsgatan",
        "Drottninggatan",
        "Vasagatan",
        "Sveavägen",
        "Kopparbergsvägen",
        "Slottsgatan",
        "Björkvägen",
        "Ängsvägen",
        "Skolgatan",
        "Järnvägsgatan",
        "Åsgatan",
        "Östra Ringvägen",
        "Södra Långgatan",
        "Mälarvägen",
    });
    static const std::vector<QString> finnish = Words({
        "Mannerheimintie",
        "Aleksanterinkatu",
        "Hämeenkatu",
        "Kauppakatu",
        "Yliopistonkatu",
        "Mäkelänkatu",
        "Itäinen Pitkäkatu",
        "Satamakatu",
    });
    static const std::vector<QString> german = Words({
        "Hauptstraße",
        "Bahnhofstraße",
        "Schulstraße",
        "Gartenstraße",
        "Lindenallee",
        "Mühlenweg",
        "Kirchplatz",
        "Goethestraße",
    });
    static const std::vector<QString> general = Words({
        "Main Street",
        "Oak Avenue",
        "Maple Drive",
        "Church Road",
        "King's Road",
        "Queen's Parade",
        "Rue de l'Église",
        "Park Lane",
        "High Street",
        "O'Connell Street",
        "Station Road",
        "Elm Street",
        "Lake Shore Drive",
    });
    if (countryCode == QLatin1String("SE"))
        return swedish;
    if (countryCode == QLatin1String("FI"))
        return finnish;
    // Three codes share one pool, so players from Germany, Austria and Switzerland draw from the
    // same German street names.
    if (countryCode == QLatin1String("DE") || countryCode == QLatin1String("AT") ||
        countryCode == QLatin1String("CH"))
        return german;
    return general;
}

const std::vector<QString>& Sections() {
    static const std::vector<QString> names = Words({
        "Hockey",
        "Fotboll",
        "Innebandy",
        "Handboll",
        "Basket",
        "Bandy",
        "Volleyboll",
        "Friidrott",
        "Simning",
        "Orientering",
        "Tennis",
        "Längdskidor",
        "Konståkning",
        "Brottning",
        "Bordtennis",
        "Gymnastik",
    });
    return names;
}

// The entries come in two written forms, names with the cl prefix and strings starting with $.
// Words keeps both as text exactly as written and does not check or convert them.
const std::vector<QString>& Colours() {
    static const std::vector<QString> names = Words({
        "clWhite",
        "clBlack",
        "clRed",
        "clNavy",
        "clBlue",
        "clGreen",
        "clYellow",
        "clMaroon",
        "clPurple",
        "clGray",
        "clSilver",
        "clTeal",
        "$00FF8000",
        "$000080FF",
        "$00004080",
    });
    return names;
}

} // namespace TestDataNames
