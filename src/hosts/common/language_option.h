#pragma once
// --lang, the same in every host.
#include <optional>
#include <string>

#include "hosts/common/option_table.h"
#include "platform/game_texts.h"

namespace hosts {

inline constexpr OptionDoc kLanguageOption{
    "--lang", "LANG", "the language of the game's texts: `en` (English) or `es` (Spanish, the game's own)",
    ""};

// The language of a --lang value; false for anything but en or es.
inline bool applyLanguage(std::optional<platform::Language>& language, const std::string& value) {
    language = platform::languageFromCode(value);
    return language.has_value();
}

}  // namespace hosts
