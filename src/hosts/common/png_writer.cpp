/*
 * Adapts two picture layouts to the row callback of encodePng: palette rows pass straight through,
 * and RGB rows are pointers into the caller's buffer.
 */
#include "hosts/common/png_writer.h"

#include "hosts/common/atomic_file.h"
#include "platform/paths.h"

namespace hosts {

bool writeIndexedPng(std::FILE* file, int width, int height, const IndexedRows& rows, std::string& error) {
    return encodePng(file, width, height, true, rows, error);
}

bool writeRgbPng(std::FILE* file, int width, int height, const std::uint8_t* rgb, std::string& error) {
    // Widened before multiplying, so that row offsets are not computed in int.
    const auto stride = static_cast<std::size_t>(width) * 3;
    return encodePng(
        file, width, height, false,
        [rgb, stride](int y) { return rgb + static_cast<std::size_t>(y) * stride; }, error);
}

// The commit comes last: a failed encode returns before `path` is replaced, with the path put
// before the encoder's message.
bool writeIndexedPngFile(const std::filesystem::path& path, int width, int height, const IndexedRows& rows,
                         std::string& error) {
    PendingFile file;
    if (!file.open(path, error)) return false;
    if (!writeIndexedPng(file.stream(), width, height, rows, error)) {
        error = platform::utf8FromPath(path) + ": " + error;
        return false;
    }
    return file.commit(PendingFile::Replace::Yes, error);
}

}  // namespace hosts
