/*
 * Shows the message in an error box and returns once it is dismissed; the path type only converts
 * UTF-8 to wide text.
 */
#include <windows.h>

#include <filesystem>

#include "hosts/window/start_failure.h"
#include "platform/paths.h"

namespace hosts {

void tellStartFailure(const std::string& message) {
    const std::wstring text = platform::pathFromUtf8("The game cannot start: " + message).wstring();
    MessageBoxW(nullptr, text.c_str(), L"Marvolantica", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace hosts
