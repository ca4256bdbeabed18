#include "platform/game_texts.h"

#include "platform/letters.h"

namespace platform {

namespace {

// Codes 24 to 27 at the start of the first help lines print as the arrows of the cursor keys.
constexpr GameTexts kSpanish = {
    .menuTitle = "Marvolantica",
    .banner = "Equipo Marvolantica 2026",
    .missionLabel = {"", "M", "odo: "},
    .scenarioLabel = {"", "E", "scenario: "},
    .sunLabel = {"", "P", "osición del Sol: "},
    .hullLabel = {"", "C", "asco: "},
    // "M" already steps the mission, so ammunition takes its second letter.
    .ammoLabel = {"M", "u", "nición: "},
    .acceptButton = {"", "A", "ceptar "},
    .leaveButton = {"", "S", "alir "},
    // "A" already accepts, so the random button takes its second letter.
    .randomButton = {"A", "l", "eatorio "},
    .hint = "Presione F1 durante el juego para Ayuda",
    .missionNames = {"Defensa", "Escolta", "Reconocimiento", "Ataque", "Desembarco", "Patrullaje"},
    .scenarioNames = {"Mar Abierto", "Ciudad", "Acantilado", "Islas"},
    .sunNames = {"Noroeste", "Norte", "Noreste", "Este", "Sureste", "Sur", "Suroeste", "Oeste"},
    .hullNames = {"Madera", "Bronce", "Acero", "Titanio"},
    .ammoNames = {"10000", "800", "2000", "5000"},
    .helpTitle = "Instrucciones",
    .helpKeys = {"\x18 = Mueve la mira hacia arriba", "\x19 = Mueve la mira hacia abajo ",
                 "\x1a = Mueve la mira a la derecha", "\x1b = Mueve la mira a la izquierda",
                 "<ESPACIO> = Dispara", "Z = Rota la cámara hacia la izquierda",
                 "C = Rota la cámara hacia la derecha", "<ESC> = Sale",
                 "F1 = Muestra ésta pantalla de ayuda"},
    .helpClose = "presione cualquier tecla para salir",
    .pause = "Pausa",
    .missionCompleteLines = {"¡Misión Completada!", "Has recibido una medalla", "Presiona <ESC>"},
    .capturedLines = {"¡Tu barco ha sido capturado!", "       Presiona <ESC>"},
    .sunkLines = {"¡Tu barco ha sido hundido!", "      Presiona <ESC>"},
    .awardNames = {{
        {},
        {"", "Alas de Plata de la Aviación Naval", "Alas de Plata de la Aviación Naval, con una banda", ""},
        {"", "Cruz Naval de Guerra", "Cruz Naval de Guerra, con dos bandas", ""},
        {"", "Cruz de la Infantería de Marina", "Cruz de la Infantería de Marina, con una banda", ""},
        {},
        {"", "Teniente Segundo", "Teniente Primero", "Capitán"},
    }},
    .orderName = "Orden al Mérito de San Jorge",
    .creditsTitle = "Marvolantica",
    .creditsRole = "Diseño y Programación",
    .creditsAuthor = "Equipo Marvolantica",
    .creditsMaker = "Astillero Marvolantica, 2026",
    // The port's own prompts, in the game's "Presione".
    .endPrompt = "Presione una tecla para terminar.",
    .restartPrompt = "Presione una tecla para empezar de nuevo.",
    .searchedFolders = "Se buscaron los archivos de datos en: ",
};

// Each label holds its key letter; where the word does not start with it, the letters before
// it print plain, as on the Spanish ammunition row.
constexpr GameTexts kEnglish = {
    .menuTitle = "Marvolantica",
    .banner = "Marvolantica Team 2026",
    .missionLabel = {"", "M", "ission: "},
    .scenarioLabel = {"Sc", "e", "nario: "},
    .sunLabel = {"Sun ", "P", "osition: "},
    .hullLabel = {"", "C", "onstruction: "},
    .ammoLabel = {"Amm", "u", "nition: "},
    .acceptButton = {"", "A", "ccept "},
    .leaveButton = {"", "S", "ign off "},
    .randomButton = {"Shuff", "l", "e "},
    .hint = "Press F1 during the game for help",
    .missionNames = {"Defence", "Escort", "Reconnaissance", "Attack", "Landing", "Patrol"},
    .scenarioNames = {"Open Sea", "City", "Cliffs", "Islands"},
    .sunNames = {"North-west", "North", "North-east", "East", "South-east", "South", "South-west", "West"},
    .hullNames = {"Wood", "Bronze", "Steel", "Titanium"},
    .ammoNames = {"10000", "800", "2000", "5000"},
    .helpTitle = "Instructions",
    // Key help in the imperative; ESC does not leave the game, it gives the ship up.
    .helpKeys = {"\x18 = Move the sight up", "\x19 = Move the sight down", "\x1a = Move the sight right",
                 "\x1b = Move the sight left", "<SPACE> = Fire", "Z = Turn the view left",
                 "C = Turn the view right", "<ESC> = Give up the battle", "F1 = Show this help screen"},
    .helpClose = "press any key to return",
    .pause = "Paused",
    .missionCompleteLines = {"Mission accomplished!", "You have earned a medal", "  Press <ESC>"},
    .capturedLines = {"Your ship has been captured!", "        Press <ESC>"},
    .sunkLines = {" Your ship has been sunk!", "       Press <ESC>"},
    .awardNames = {{
        {},
        // A second award of the same medal is a bar on its ribbon, named in the honours form.
        {"", "Silver Wings of Naval Aviation", "Silver Wings of Naval Aviation and Bar", ""},
        {"", "Naval War Cross", "Naval War Cross and two Bars", ""},
        {"", "Cross of the Marines", "Cross of the Marines and Bar", ""},
        {},
        // Naval ranks, not the army's: in a navy "First Lieutenant" is a post.
        {"", "Sub-Lieutenant", "Lieutenant", "Captain"},
    }},
    .orderName = "Order of Merit of Saint George",
    .creditsTitle = "Marvolantica",
    .creditsRole = "Design and Programming",
    .creditsAuthor = "The Marvolantica Team",
    .creditsMaker = "Marvolantica Shipyard, 2026",
    .endPrompt = "Press any key to quit.",
    .restartPrompt = "Press any key to start again.",
    .searchedFolders = "Searched for the data files in: ",
};

}  // namespace

std::optional<Language> languageFromCode(std::string_view code) {
    // Language codes know no letter case ("EN" is "en"), so every place that reads one takes both.
    const std::string lower = lowerLetters(code);
    if (lower == "es") return Language::Spanish;
    if (lower == "en") return Language::English;
    return std::nullopt;
}

// Only English is tested for, so every other value yields "es". Feeding the result to
// languageFromCode gives the same language back: English becomes "en", which becomes English
// again. The view refers to a literal and may be kept.
std::string_view languageCode(Language language) { return language == Language::English ? "en" : "es"; }

// Hands out a reference to the constant table itself, without copying, so it can be held for the
// whole run. A held reference stays with the language it was asked for; after a change of language
// the caller must ask again. For example, awardNames[5][3] is "Captain" through the English table
// and "Capitán" through the Spanish one, whereas awardNames[1][3] is empty in both.
const GameTexts& gameTexts(Language language) { return language == Language::English ? kEnglish : kSpanish; }

}  // namespace platform
