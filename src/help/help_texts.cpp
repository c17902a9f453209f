/*
 * Holds the Dutch texts of the help pages and hands out the screens of a page. showHelpPage walks
 * those screens in order, and showScreen draws a new frame for each and prints its lines at their
 * own row and column, so a table need not blank out the one before. The frame fixes the layout:
 * titles on rows 2 and 12, text on rows 4 to 9 and 14 to 23, with the other rows taken by borders
 * and dividers. A text from column 4 has room for 76 characters before it overwrites the right
 * border in column 80. Each byte fills one cell, so an accented letter saved as UTF-8 would take
 * two.
 */
#include "help/help_texts.h"

namespace {
// The general page: the workbook that goes with the program above, and below it how to ask for
// help, with the right mouse button or the ? key on a choice. The outer braces are the list of
// screens and the inner ones its single screen; a second screen needs its own pair, as in the
// settings. Colour 14 is for text in the upper box and 11 for text in the lower one, the reverse
// of the frame's own colours, 11 above and 14 below.
const std::vector<HelpScreen> general = {{
    {2, 10, 15, "Hulppagina algemeen   H O E  W A T  W A A R ? !"},
    {4, 4, 14, "Bij dit programma hoort een werkboek met uitleg en opdrachten. Het is te"},
    {5, 4, 14, "verkrijgen is bij de maker van dit programma. "},
    {6, 4, 14, "Bij aankoop van dat werkboek krijgt u tevens het recht dit voor uw eigen"},
    {7, 4, 14, "school te vermenigvuldigen. Met het werkboek krijgt u ook een disk met"},
    {8, 4, 14, "de nieuwste versie van dit programma, tekenprogramma-tekeningen van de"},
    {9, 4, 14, "interface, plc e.d. en een muisgestuurd besturingsprogramma voor de robot."},
    {12, 10, 15, "Hoe werkt de ingebouwde hulpfunctie?"},
    {14, 4, 11, "Op dit moment is dit programma nog niet volledig. Ook de hulpfuncties zijn"},
    {15, 4, 11, "dus nog niet klaar. De delen die wel klaar zijn kunt u oproepen door bij"},
    {16, 4, 11, "een bepaalde keuze niet op de linker maar op de rechtermuistoets of"},
    {17, 4, 11, "-wanneer u met het toetsenbord werkt- op   ?   te drukken."},
    {18, 4, 11, "v.b. U wilt informatie over het instellingendeel van dit programma."},
    {19, 4, 11, "Dan klikt u in INVOEREN en verplaatst de pijl naar INSTELLINGEN."},
    {20, 4, 11, "Wanneer u op de rechtermuistoets (of ?) drukt krijgt u informatie over de"},
    {21, 4, 11, "mogelijke instellingen. (Hulp is m.b.v. de instellingen aan/uit te zetten.)"},
    {22, 4, 11, "Er zijn nu nog weinig hulppagina's maar er wordt nog aan gewerkt."},
    {23, 4, 11, "                                   Veel plezier ermee! Het VARMOLT-team"},
}};

// About the overview of a program's structure, which the text recommends for jumps and conditions,
// and about printing it. Row 20 has no entry: the frame has already blanked it, so a skipped row
// number is all it takes to set the advice on printing the full program apart from the screen
// print above it.
const std::vector<HelpScreen> overview = {{
    {2, 10, 15, "Hulppagina   Invoeren / O V E R Z I C H T."},
    {4, 4, 14, "De optie OVERZICHT geeft u de mogelijkheid om de structuur van uw"},
    {5, 4, 14, "programma te overzien."},
    {6, 4, 14, "Vooral bij sprongen en voorwaarden is dit overzicht nuttig."},
    {12, 10, 15, "Voorbeeld.."},
    {14, 4, 11, "Wanneer u de printer aan heeft staan kunt u een schermafdruk maken"},
    {15, 4, 11, "door op de PRTSC-toets te drukken."},
    {16, 4, 11, "Het kan dan zijn dat niet het volledige programma afgedrukt wordt."},
    {17, 4, 11, "Dat is afhankelijk van het aantal stappen waaruit uw programma bestaat."},
    {18, 4, 11, "Bij grote programma's kunt u juist weer een klein deel van het programma"},
    {19, 4, 11, "afdrukken."},
    {21, 4, 11, "Wilt u het volledige programma afdrukken kunt u gebruik maken"},
    {22, 4, 11, "van de optie  UITVOER / PRINTER."},
}};

// Explains entering a program step by step, where a step has a condition and an output part. The
// lower box works out one step: wait 3.2 seconds, then switch on outputs 1 and 3. The button names
// TIJD and DIG are quoted from the screen as plain text, so renaming a button means changing them
// here by hand.
const std::vector<HelpScreen> stepByStep = {{
    {2, 10, 15, "Hulppagina   Invoeren / S T A P  V O O R  S T A P."},
    {4, 4, 14, "De optie STAP VOOR STAP geeft de mogelijkheid om het programma in"},
    {5, 4, 14, "te voeren. Bij elke stap hoort een voorwaarde (conditie) en een"},
    {6, 4, 14, "uitvoer (aktie) deel. U kunt de keuze door te klikken selecteren."},
    {12, 10, 15, "Voorbeeld.."},
    {14, 4, 11, "Stel dat de voorwaarde in een stap moet zijn :"},
    {15, 4, 11, " 3.2 seconden wachten."},
    {16, 4, 11, "Dan klikt u in het voorwaarde deel in TIJD."},
    {17, 4, 11, "Op het scherm verschijnt dan een venster waarin u de tijd kunt setten."},
    {19, 4, 11, "Stel dat de uitvoer in dezelfde stap moet zijn :"},
    {20, 4, 11, " uitgang 1 en 3 aanzetten."},
    {21, 4, 11, "Dan klikt u in het UITVOER deel in DIG."},
    {22, 4, 11, "Op het scherm verschijnt dan een venster waarin u de uitgangen kunt."},
    {23, 4, 11, "selecteren."},
}};

// The page with two screens, shown in this order with a wait for a selection after each. Labels
// and explanations share one string, and spaces make the columns: on the first screen a label
// takes 17 characters, so the explanation starts in column 21, and on the second it takes 21, so
// it starts in column 25. A changed label must keep that width. The second screen has only a title
// in the upper box, which leaves rows 4 to 9 blank. The port numbers 769 and 768 are only text
// here; changing them sets nothing.
const std::vector<HelpScreen> settings = {
    {
        {2, 10, 15, "Hulppagina   Invoeren / I N S T E L L I N G E N."},
        {4, 4, 14, "De optie INSTELLINGEN  maakt het mogelijk om het programma enigszins"},
        {5, 4, 14, "aan te passen aan uw wensen. "},
        {6, 4, 14, "De door u gekozen instellingen worden op de schijf vanwaar u startte"},
        {7, 4, 14, "weggeschreven en de volgende keer dat u het programma start ingelezen."},
        {8, 4, 14, "De instellingen gelden vanaf het moment dat u weer voor hoofdmenu kiest."},
        {12, 10, 15, "Voorbeeld.."},
        {14, 4, 11, "Drive A, C of    Hiermee kunt u aangeven welke drive gebruikt moet worden."},
        {15, 4, 11, "Auto             Auto is de drive waarvan het programma gestart wordt."},
        {16, 4, 11, "                 Kiest u voor A: wordt voor lezen en schrijven A: gebruikt."},
        {17, 4, 11, "Attentiesignaal. Geeft een signaal als er bij uitvoering een bepaalde "},
        {18, 4, 11, "                 conditie gesteld is. Ook bij fouten en invoer wordt "},
        {19, 4, 11, "                 dan een signaal gegeven."},
        {20, 4, 11, "Poorten    ANA   Dit is het adres van de analoge poort.  (Normaal op 769)"},
        {21, 4, 11, "           DIG   Dit is het adres van de digitale poort. (Normaal op 768)"},
        {22, 4, 11, "                 Het poortnummer moet u m.b.v. het toetsenbord invoeren."},
        {23, 4, 11, "Hulp.            Hiermee kunt u de hulppagina's uitschakelen."},
    },
    {
        {2, 10, 15, "Hulppagina II  Invoeren / I N S T E L L I N G E N."},
        {14, 4, 11, "Veranderen drive.    Hiermee kunt u voorkomen dat de leerling van een"},
        {15, 4, 11, "                     andere drive gebruik maakt. Dit kan soms nodig zijn"},
        {16, 4, 11, "                     om bepaalde programma's voor de leerlingen af te"},
        {17, 4, 11, "                     schermen, of om foutmeldingen te voorkomen"},
        {18, 4, 11, "Directe uitvoer bij  Als u aan het programmeren bent in stap voor stap,"},
        {19, 4, 11, "stap voor stap       zal bij het instellen van een uitgangssignaal die"},
        {20, 4, 11, "                     waarde meteen op de uitgang gezet worden (ana/dig)"},
        {21, 4, 11, "                     Voor sommige leerlingen werkt dat verduidelijkend."},
        {22, 4, 11, "                     Als er echter apparatuur aangesloten is kan dat"},
        {23, 4, 11, "                     vervelend zijn en is dit dus uit te schakelen."},
    },
};

// Explains saving: a name of at most 8 letters or digits, refused when it is already in use, then
// S to write or V to leave. From this page on the titles start in column 6 and take the text
// colour of their box, 14 above and 11 below, where the earlier pages put them in column 10 in
// colour 15. The keys and the length limit are promises to the user that must stay in step with
// the disk screen.
const std::vector<HelpScreen> writeToDisk = {{
    {2, 6, 14, "Uitleg over SCHRIJVEN OP DISK.."},
    {4, 4, 14, "Om een door u geschreven programma op disk te kunnen zetten moet u "},
    {5, 4, 14, "m.b.v. het toetsenbord een naam van maximaal 8 letters of cijfers"},
    {6, 4, 14, "invoeren. Als u de naam afsluit met enter wordt gekeken of dezelfde"},
    {7, 4, 14, "naam al niet voor een ander programma gebruikt wordt. Is dat het geval"},
    {8, 4, 14, "dan wordt het programma NIET weggeschreven. Gebruik dan een andere naam."},
    {12, 6, 11, "Voorbeeld :"},
    {14, 4, 11, "Als u een programma op disk wilt zetten moet u het volgende doen:"},
    {15, 4, 11, "- Klik in DISK en daarna in SCHRIJVEN OP DISK"},
    {16, 4, 11, "- Type de naam in die u voor dat programma wilt gebruiken en druk op enter."},
    {17, 4, 11, "- Mocht dezelfde naam al gebruikt zijn, verschijnt er een waarschuwing.  "},
    {18, 4, 11, "  U kunt dan opnieuw een naam invoeren."},
    {19, 4, 11, "- Is de naam UNIEK dan klikt u in 'SCHRIJF PROGRAMMA' of drukt u op de 'S'"},
    {20, 4, 11, "  om het programma werkelijk op disk te zetten."},
    {21, 4, 11, "- Wilt u het programma toch maar niet op disk zetten kunt u naar het hoofd-"},
    {22, 4, 11, "  menu door in 'Verlaat diskfunctie' te klikken of op de 'V' te drukken."},
}};

// Explains loading: the name is picked from a window of five rather than typed, to spare pupils
// typing errors. The double arrows or Page Down bring the next five, L loads and V leaves. The V
// is also named on the page about saving, so a change of that key touches both texts.
const std::vector<HelpScreen> readFromDisk = {{
    {2, 6, 14, "Uitleg over LEZEN VAN DISK.."},
    {4, 4, 14, "Om een programma van disk in te lezen moet u gebruik maken van de muis"},
    {5, 4, 14, "of de cursortoetsen. Om typefouten van leerlingen te voorkomen moet het"},
    {6, 4, 14, "gewenste programma GESELECTEERD worden. In een venster ziet u maximaal"},
    {7, 4, 14, "5 namen. De volgende 5 namen krijgt u te zien als u op de dubbele pijlen"},
    {8, 4, 14, "klikt of de Page Down toets indrukt."},
    {12, 6, 11, "Voorbeeld :"},
    {14, 4, 11, "Als u het programma PROEF1 van disk wilt lezen moet u het volgende doen:"},
    {15, 4, 11, "- Klik in DISK en daarna in LEZEN VAN DISK"},
    {16, 4, 11, "- Als u het gewenste programma in het venster ziet selecteer dan door het"},
    {17, 4, 11, "  aan te wijzen en te klikken of het er naast staande cijfer in te drukken"},
    {18, 4, 11, "- Als de naam niet op het scherm staat klik dan in de 'dubbele pijlen' of "},
    {19, 4, 11, "  druk op de Page Down toets. (Eventueel herhalen)"},
    {20, 4, 11, "- Klik in  'LAAD programma'  of druk op de 'L'"},
    {21, 4, 11, "Wanneer u toch geen programma van disk wilt lezen klikt U in"},
    {22, 4, 11, "'Verlaat diskfunctie' of drukt u op de 'V' van het toetsenbord."},
}};

// About running with the interface connected: conditions are read from it and outputs are set on
// it. In the example step 1 waits until input 0 is high and then puts 255 on the digital output;
// 255 is 128+64+32+16+8+4+2+1, all eight bits set, which is why the text says that every LED
// lights.
const std::vector<HelpScreen> run = {{
    {2, 6, 14, "Uitleg over U I T V O E R E N   D I R E C T."},
    {4, 4, 14, "Een programma kan op twee manieren gestart (uitgevoerd) worden."},
    {5, 4, 14, "Wanneer u voor UITVOEREN / UITVOEREN kiest, wordt het programma uitgevoerd"},
    {6, 4, 14, "in de veronderstelling dat er een interface is aangesloten."},
    {7, 4, 14, "De analoge en digitale voorwaarden moeten via de interface ingevoerd"},
    {8, 4, 14, "worden en de waarden van de analoge en digitale akties worden op de"},
    {9, 4, 14, "INTERFACE uitgangen gezet."},
    {12, 6, 11, "Voorbeeld :"},
    {14, 4, 11, "Als u in een programma in stap 1 als voorwaarde gesteld hebt dat ingang"},
    {15, 4, 11, "0 hoog moet zijn, wacht het programma tot er op die ingang spanning staat."},
    {16, 4, 11, "Wanneer aan die voorwaarde voldaan is wordt doorgegaan met de uitvoer"},
    {17, 4, 11, "van die stap."},
    {18, 4, 11, "Als bij de uitvoer gesteld is dat op de digitale uitgang de waarde 255 "},
    {19, 4, 11, "moet komen te staan, zullen als gevolg daarvan alle uitgangen van de  "},
    {20, 4, 11, "interface hoog zijn. D.w.z. Alle led's branden. "},
    {22, 4, 11, "Is dit nog leesbaar Nederlands? (Ik denk van niet.)"},
}};

// The counterpart of the page about running, for use without an interface; row 4 is the same
// sentence on both, so edit them together. It tells how conditions are met by mouse: click the
// switches for a digital one, or the plus/minus box for an analogue one. The text says that each
// works only while a condition of its kind is set.
const std::vector<HelpScreen> simulation = {{
    {2, 6, 14, "Uitleg over S I M U L A T I E."},
    {4, 4, 14, "Een programma kan op twee manieren gestart (uitgevoerd) worden."},
    {5, 4, 14, "Wanneer u voor UITVOEREN / SIMULATIE kiest, kan het programma uitgevoerd"},
    {6, 4, 14, "worden zonder dat er een interface aangesloten hoeft te zijn."},
    {7, 4, 14, "Op het scherm kunt u aan gestelde voorwaarden voldoen en kunt u het"},
    {8, 4, 14, "gevolg van de uitvoer op het scherm zien."},
    {12, 6, 11, "Hoe te voldoen aan Simulatie voorwaarden. "},
    {14, 4, 11, "U kunt de schakelaars op de interface omzetten door op deze te klikken."},
    {15, 4, 11, "Dit kan natuurlijk alleen wanneer er als voorwaarde 'DIG in' gesteld is."},
    {16, 4, 11, "U kunt de analoge ingang besturen door in het getekende Plus / Min kader"},
    {17, 4, 11, "te klikken. Dit kader wordt alleen getekend bij een Analoge voorwaarde."},
    {19, 4, 11, "Op de getekende spanningsmeters kunt u zien hoeveel spanning er op de "},
    {20, 4, 11, "analoge in- en uitgangen staat."},
    {22, 4, 11, "De stand van de schakelaars geeft de DIGITALE ingang weer en de LED's"},
    {23, 4, 11, "geven de DIGITALE uitgang weer."},
}};

// About reading and setting the inputs and outputs by hand. The keys named are + and - for the
// analogue output, RETURN for the size of its step, and the digits 0 to 7 for the digital outputs.
// The blank rows 16 and 20 divide the lower box into analogue input, analogue output, and digital
// outputs with inputs.
const std::vector<HelpScreen> directControl = {{
    {2, 6, 14, "Uitleg over D I R E C T   A A N S T U R E N."},
    {4, 4, 14, "Wanneer u voor UITVOEREN / DIRECT AANSTUREN kiest, kunt u alle in- en"},
    {5, 4, 14, "uitgangen direct uitlezen en aansturen."},
    {12, 6, 11, "Voorbeeld :"},
    {14, 4, 11, "De spanning die op de analoge ingang staat kunt u op de Voltmeter aflezen."},
    {15, 4, 11, "M.b.v. een snoertje zou u de meter met de hand kunnen besturen."},
    {17, 4, 11, "De waarde die op de analoge uitgang staat kunt u op de onderste Voltmeter"},
    {18, 4, 11, "aflezen. Met de + en - toets vergroot/verkleint u deze waarde."},
    {19, 4, 11, "De grootte van de stap stelt u in met de RETURN toets (Turbo/super Turbo)"},
    {21, 4, 11, "De uitgangen (0 t/m 7) kunt u aan- en uitzetten door op het cijfer van"},
    {22, 4, 11, "de betreffende uitgang te drukken."},
    {23, 4, 11, "De cirkels rechts stellen de 8 ingangen van de interface voor. Wit = AAN"},
}};

// Explains the if/then/else condition: when it is met the output of the same step follows,
// otherwise the next step becomes active at once. The example tests digital input 1: a 1 carries
// out the step's own output, another value moves on, and jumps can turn this into separate
// branches.
const std::vector<HelpScreen> ifThenElse = {{
    {2, 6, 14, "Uitleg over A/D/A.."},
    {4, 4, 14, "Wanneer U voor Als/Dan/Anders kiest zal - ALS de voorwaarde voldoet - "},
    {5, 4, 14, "doorgegaan worden met de uitvoer van die stap. ANDERS wordt direct de"},
    {6, 4, 14, "de volgende stap aktief."},
    {12, 6, 11, "Voorbeeld :"},
    {14, 4, 11, "Wanneer de voorwaarde gesteld is op DIGITAAL INGANG 1 IN, zal als het"},
    {15, 4, 11, "ingangssignaal 1 is direct de uitvoer van dezelfde stap gedaan worden"},
    {16, 4, 11, "Als de ingang anders is dan 1 zal doorgegaan worden met de volgende stap."},
    {17, 4, 11, "Door gebruik te maken van sprongen in het programma kunt u afhankelijk"},
    {18, 4, 11, "van de ingangssignalen verschillende ACTIE'S ondernemen."},
}};
}  // namespace

// Returns a reference to one of the tables above, so nothing is copied and the caller owns
// nothing; the tables last as long as the program. They are built during static initialisation, so
// another file's static initialiser must not call this, as they may not exist yet.
const std::vector<HelpScreen>& helpScreens(HelpPage page) {
    // Without a default label a compiler can warn when a new HelpPage value has no case here.
    switch (page) {
    case HelpPage::General: return general;
    case HelpPage::Overview: return overview;
    case HelpPage::StepByStep: return stepByStep;
    case HelpPage::Settings: return settings;
    case HelpPage::WriteToDisk: return writeToDisk;
    case HelpPage::ReadFromDisk: return readFromDisk;
    case HelpPage::Run: return run;
    case HelpPage::Simulation: return simulation;
    case HelpPage::DirectControl: return directControl;
    case HelpPage::IfThenElse: return ifThenElse;
    }
    // Reached only by a value outside the enumeration; the general page then stands in, so the
    // reference is valid even so.
    return general;
}
