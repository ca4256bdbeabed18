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
    .endPrompt = "Pulse una tecla para terminar.",
    .restartPrompt = "Pulse una tecla para empezar de nuevo.",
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
    .sunNames = {"Northwest", "North", "Northeast", "East", "Southeast", "South", "Southwest", "West"},
    .hullNames = {"Wood", "Bronze", "Steel", "Titanium"},
    .ammoNames = {"10000", "800", "2000", "5000"},
    .helpTitle = "Instructions",
    .helpKeys = {"\x18 = Moves the sight up", "\x19 = Moves the sight down", "\x1a = Moves the sight right",
                 "\x1b = Moves the sight left", "<SPACE> = Fires", "Z = Turns the camera left",
                 "C = Turns the camera right", "<ESC> = Exits", "F1 = Shows this help screen"},
    .helpClose = "press any key to return",
    .pause = "Paused",
    .missionCompleteLines = {"Mission accomplished!", "You have earned a medal", "  Press <ESC>"},
    .capturedLines = {"Your ship has been captured!", "        Press <ESC>"},
    .sunkLines = {" Your ship has been sunk!", "       Press <ESC>"},
    .awardNames = {{
        {},
        {"", "Silver Wings of Naval Aviation", "Silver Wings of Naval Aviation, with one bar", ""},
        {"", "Naval War Cross", "Naval War Cross, with two bars", ""},
        {"", "Marine Infantry Cross", "Marine Infantry Cross, with one bar", ""},
        {},
        {"", "Second Lieutenant", "First Lieutenant", "Captain"},
    }},
    .orderName = "Order of Merit of Saint George",
    .creditsTitle = "Marvolantica",
    .creditsRole = "Design and Programming",
    .creditsAuthor = "The Marvolantica Team",
    .creditsMaker = "Marvolantica Shipyard, 2026",
    .endPrompt = "Press a key to end.",
    .restartPrompt = "Press a key to start again.",
};

}  // namespace

std::optional<Language> languageFromCode(std::string_view code) {
    // Language codes know no letter case ("EN" is "en"), so every place that reads one takes both.
    const std::string lower = lowerLetters(code);
    if (lower == "es") return Language::Spanish;
    if (lower == "en") return Language::English;
    return std::nullopt;
}

std::string_view languageCode(Language language) { return language == Language::English ? "en" : "es"; }

const GameTexts& gameTexts(Language language) { return language == Language::English ? kEnglish : kSpanish; }

}  // namespace platform
